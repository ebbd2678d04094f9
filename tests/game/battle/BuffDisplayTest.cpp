#include <gtest/gtest.h>

#include "BattleTest.h"

#include "Battle/BaseItemEffect.h"
#include "Battle/PlayerInfoControl.h"

using namespace cc;
using namespace battletest;

namespace {

// The display over the player's line: icons drawn from frames of the test sheet, the
// sword yellow and the horse magenta, 32 points wide.
class BuffDisplayTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Icon frames over the sheet's walk figures.
        std::string frames;
        const struct {
            const char* name;
            int x;
        } icons[] = {{"QUV_UI_Stage_Sword.png", 64}, {"QUV_UI_Stage_Shield.png", 32}, {"QUV_UI_Stage_Horse.png", 128}};
        for (const auto& i : icons)
            frames += std::string("<key>") + i.name + "</key><dict><key>frame</key><string>{{" + std::to_string(i.x) +
                      ",0},{32,32}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                      "<string>{32,32}</string></dict>";
        write("buffs.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key>"
                             "<dict>" + frames + "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                             "<key>textureFileName</key><string>battle.png</string></dict></dict></plist>");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("buffs.plist");
        makeField();
        team = makePlayerTeam(1, CCPoint(100, 100));
        display.reset(PlayerInfoControl::create());
        display->setContentSize(CCSize(100, 20));
        root->addChild(display.get());
    }

    void TearDown() override
    {
        display.reset();
        BattleTest::TearDown();
    }

    // Frames of the team and the display.
    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            step();
            display->update(1.0f / 60);
        }
    }

    CCSprite* icon(int tag) { return static_cast<CCSprite*>(display->getChildByTag(tag)); }
    bool blinking(int tag) { return icon(tag) && icon(tag)->getActionByTag(PlayerInfoControl::kBlinkActionTag); }

    Team* team = nullptr;
    CCRefPtr<PlayerInfoControl> display;
};

// A 10 s sword: the icon centred and drawn, blinking for its last 3 s, hidden after 2.9 s
// of blinking, gone with the buff.
TEST_F(BuffDisplayTest, SwordIconLivesWithItsBuff)
{
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindAttack, 10, 0.1f));
    run(1);
    ASSERT_NE(icon(BaseItemEffect::kKindAttack), nullptr);
    EXPECT_TRUE(icon(BaseItemEffect::kKindAttack)->getPosition().equals(CCPoint(50, 0)));
    EXPECT_FALSE(blinking(BaseItemEffect::kKindAttack));

    display->setPosition(CCPoint(200, 300));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    display->visit();
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(250, 300), {255, 255, 0, 255}));

    run(6 * 60);
    EXPECT_FALSE(blinking(BaseItemEffect::kKindAttack)) << "4 s left";
    run(61);
    EXPECT_TRUE(blinking(BaseItemEffect::kKindAttack)) << "3 s left";
    run(int(2.95f * 60));
    ASSERT_NE(icon(BaseItemEffect::kKindAttack), nullptr) << "hidden, not gone, while the buff lasts";
    EXPECT_FALSE(icon(BaseItemEffect::kKindAttack)->isVisible());
    glClear(GL_COLOR_BUFFER_BIT);
    display->visit();
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(250, 300), {0, 0, 0, 0}));
    run(10);
    EXPECT_EQ(icon(BaseItemEffect::kKindAttack), nullptr);
    EXPECT_EQ(display->getChildrenCount(), 0u);
}

// Two icons side by side, centred; the one left moves to the centre; a health effect
// shows nothing; a fresh buff shows a hidden icon again at once.
TEST_F(BuffDisplayTest, IconsShareTheRowAndComeBack)
{
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindAttack, 2, 0.1f));
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindSpeed, 20, 0.1f));
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindHealth, 20, 0.1f));
    run(1);
    ASSERT_EQ(display->getChildrenCount(), 2u) << "no icon for health";
    EXPECT_FLOAT_EQ(icon(BaseItemEffect::kKindAttack)->getPositionX(), 34);
    EXPECT_FLOAT_EQ(icon(BaseItemEffect::kKindSpeed)->getPositionX(), 66);
    run(2 * 60 + 3);
    ASSERT_EQ(icon(BaseItemEffect::kKindAttack), nullptr);
    EXPECT_FLOAT_EQ(icon(BaseItemEffect::kKindSpeed)->getPositionX(), 50);

    // The speed buff runs low and blinks away; a new one shows it steady again.
    run(int(15.5f * 60));
    ASSERT_NE(icon(BaseItemEffect::kKindSpeed), nullptr);
    EXPECT_FALSE(icon(BaseItemEffect::kKindSpeed)->isVisible());
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindSpeed, 20, 0.1f));
    run(1);
    EXPECT_TRUE(icon(BaseItemEffect::kKindSpeed)->isVisible());
    EXPECT_FALSE(blinking(BaseItemEffect::kKindSpeed));
}

// The blink starts at 3.0 s left, not before.
TEST_F(BuffDisplayTest, BlinkStartsAtThreeSeconds)
{
    struct Case {
        float left;
        bool blinks;
    };
    for (const Case& c : {Case{3.0f, true}, Case{3.01f, false}, Case{0.0f, false}}) {
        CCRefPtr<CCSprite> sprite(CCSprite::create());
        display->updateBuffAnimation(sprite.get(), c.left);
        EXPECT_EQ(sprite->getActionByTag(PlayerInfoControl::kBlinkActionTag) != nullptr, c.blinks) << c.left;
    }
    display->updateBuffAnimation(nullptr, 1.0f);  // no icon: nothing
}

} // namespace
