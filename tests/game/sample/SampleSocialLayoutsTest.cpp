// The sample set's social screens on their own (not entered, so they ask no server): the
// reward centre's open tab stands out from the closed one, drawn offscreen and read back;
// the gift-code box has room for every sample code and the caret after it; each achievement
// list shows its own title.
#include <set>
#include <string>
#include <utility>

#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/CustomUITextField.h"
#include "GUI/CCEditBox/EditBoxImplIOS.h"
#include "LayoutFit.h"
#include "SampleGifts.h"
#include "SampleSetTest.h"
#include "Data/GameResourceLoader.h"
#include "Screens/Social/AchievementTableControl.h"
#include "Screens/Social/LipinDuihuanControl.h"
#include "Screens/Social/RewardTableControl.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;

namespace {

class SampleSocialLayoutsTest : public sampletest::SampleSceneTest {};

// The mean relative luminance of a tab's ground: the band under its title.
double groundLuminance(CCMenuItemImage* tab)
{
    const CCPoint low = tab->convertToWorldSpace(CCPoint(0, 0));
    const int width = int(tab->getContentSize().width), height = 12;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glReadPixels(int(low.x), int(low.y), width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        sum += layoutfit::luminance(&pixels[i]);
    return sum / (pixels.size() / 4);
}

// Whichever tab is open is lit: its ground at least twice as bright (by contrast ratio)
// as the closed tab's, as the centre opens and after each switch.
TEST_F(SampleSocialLayoutsTest, TheRewardCentresOpenTabStandsOut)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_UI_2.plist");
    RewardTableControl* centre = RewardTableControl::control();
    ASSERT_NE(centre, nullptr);
    centre->setPosition(CCPoint(320, 480));
    CCMenuItemImage* daily = centre->getDailyTab();
    CCMenuItemImage* achievements = centre->getAchievementTab();
    ASSERT_TRUE(daily && achievements);
    const struct {
        CCMenuItemImage* tapped;  // null: as the centre opened
        CCMenuItemImage* open;
    } steps[] = {{nullptr, daily}, {achievements, achievements}, {daily, daily}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.open == daily ? "the daily tab open" : "the achievement tab open");
        if (step.tapped)
            centre->onTab(step.tapped);
        draw(centre);
        const double open = groundLuminance(step.open);
        const double closed = groundLuminance(step.open == daily ? achievements : daily);
        EXPECT_GE((open + 0.05) / (closed + 0.05), 2.0) << "open " << open << ", closed " << closed;
    }
}

// Each code shows whole while typed, with the caret after it, and once typed: no label
// of the box is cut to its width.
TEST_F(SampleSocialLayoutsTest, TheGiftCodeBoxHasRoomForEverySampleCode)
{
    LipinDuihuanControl* dialog = LipinDuihuanControl::control();
    ASSERT_NE(dialog, nullptr);
    extension::CCEditBox* box = dialog->getEditBox();
    ASSERT_NE(box, nullptr);
    extension::CCEditBoxImplIOS* impl = box->getEditBoxImpl();
    auto whole = [](CCLabelTTF* label) {
        return label->getTextureRect().size.width == label->getTexture()->getContentSize().width;
    };
    ASSERT_FALSE(sample::giftCodes().empty());
    for (const sample::GiftCode& gift : sample::giftCodes()) {
        SCOPED_TRACE(gift.code);
        box->setText(gift.code);
        EXPECT_TRUE(whole(impl->textLabel()));
        impl->openKeyboard();
        CCLabelTTF* typing = impl->systemControl()->textField()->displayLabel();
        EXPECT_EQ(typing->getString(), std::string(gift.code) + "|");
        EXPECT_TRUE(whole(typing)) << typing->getContentSize().width << " in a box " << box->getContentSize().width
                                   << " wide";
        impl->closeKeyboard();
    }
}

// Each achievement list's header shows its kind's title, over the sheets the game
// preloads: a plate wider than it is tall, one per kind, not another picture of the same
// name that a preloaded sheet holds.
TEST_F(SampleSocialLayoutsTest, EachAchievementListShowsItsTitle)
{
    for (const std::string& sheet : GameResourceLoader::spriteFrameFiles())
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
    AchievementTableControl* list = AchievementTableControl::control();
    ASSERT_NE(list, nullptr);
    CCSprite* title = list->getTitleSprite();
    ASSERT_NE(title, nullptr);
    std::set<std::pair<float, float>> frames;
    for (AchievementType kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        list->setAchievementType(kind);
        const CCSize size = title->getContentSize();
        EXPECT_GT(size.width, 3 * size.height);
        frames.insert({title->getTextureRect().origin.x, title->getTextureRect().origin.y});
    }
    EXPECT_EQ(frames.size(), 4u) << "the kinds share a title";
}

} // namespace
