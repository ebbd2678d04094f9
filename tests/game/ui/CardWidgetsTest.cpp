#include "CardFixtures.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Data/CharacterAttribute.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCClippingNode.h"
#include "UI/CardLargeControl.h"
#include "UI/CardSmallControl.h"
#include "UI/FlippableSmallCard.h"
#include "actions/CCActionInterval.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;
using namespace uitest;

namespace {

CharacterAttribute hero(unsigned int model, int quality, unsigned int level, const char* name)
{
    CharacterAttribute unit(CharacterAttribute::kCharacterHero, model, level);
    unit.m_Name = name;
    unit.m_Quality.m_QualityType = CharacterQuality::QualityType(quality);
    return unit;
}

class CardSmallTest : public CardTest {};

// Freshly read: empty labels, no soul mark, an empty picture hanging from the top
// centre of a clipping node the size of the placeholder.
TEST_F(CardSmallTest, LoadsEmptyWithThePictureHungInAClip)
{
    CardSmallControl* card = CardSmallControl::control();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(shows(card->getCardFrame(), "QUV_UI_Hero_Soul_Background_White.png"));
    EXPECT_STREQ(card->getLevelLabel()->getString(), "");
    EXPECT_STREQ(card->getNameLabel()->getString(), "");
    EXPECT_FALSE(card->getSoulSprite()->isVisible());

    CCSprite* avatar = card->getAvatarSprite();
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(showsNothing(avatar));
    EXPECT_TRUE(avatar->getAnchorPoint().equals(CCPoint(0.5f, 1.0f)));
    EXPECT_FLOAT_EQ(avatar->getScale(), 0.4f);
    EXPECT_TRUE(avatar->getPosition().equals(CCPoint(30, 60)));
    auto* clip = dynamic_cast<CCClippingNode*>(avatar->getParent());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getParent(), card->getAvatarPlaceholder());
    EXPECT_TRUE(clip->getPosition().equals(CCPointZero));
    EXPECT_TRUE(clip->getContentSize().equals(CCSize(60, 60)));
    EXPECT_FALSE(clip->isInverted());
}

// The 200 x 200 picture at 0.4 hangs 80 x 80 from the top of the 60 x 60 area: what falls
// outside the area is cut off and the frame shows there. A card filled again without a
// picture shows none, not the one before.
TEST_F(CardSmallTest, PictureIsCutToItsAreaAndNeverLingers)
{
    CardSmallControl* card = CardSmallControl::control();
    ASSERT_NE(card, nullptr);
    card->updateCard(2, CustomSprites::characterReadySpriteFrameByCharacterID(kBlueHero), 1, "", false, false, false);
    card->setPosition(CCPoint(100, 100));
    render(card);
    // The card spans (100, 100) to (180, 200); the area (110, 130) to (170, 190); the
    // picture (100, 110) to (180, 190).
    EXPECT_TRUE(testsupport::nearPixel(readPixel(140, 160), kRed));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(112, 132), kRed));
    for (auto outside : {CCPoint(104, 160), CCPoint(176, 160), CCPoint(140, 120), CCPoint(140, 195)})
        EXPECT_TRUE(testsupport::nearPixel(readPixel(int(outside.x), int(outside.y)), kGreen)) << outside.x << "," << outside.y;

    card->updateCard(2, nullptr, 1, "", false, false, false);
    EXPECT_TRUE(showsNothing(card->getAvatarSprite()));
    render(card);
    EXPECT_TRUE(testsupport::nearPixel(readPixel(140, 160), kGreen));
}

TEST_F(CardSmallTest, SevenArgumentFillWritesEveryPart)
{
    const struct {
        int quality;
        int level;
        bool showLevel, unused, showName;
        const char* levelText;
        const char* frame;
    } cases[] = {
        {1, 12, true, false, true, "12", "QUV_UI_Hero_Soul_Background_White.png"},
        {2, 0, true, true, false, "0", "QUV_UI_Hero_Soul_Background_Green.png"},
        {3, -7, false, false, true, "-7", "QUV_UI_Hero_Soul_Background_Blue.png"},
        {4, 2147483647, false, true, false, "2147483647", "QUV_UI_Hero_Soul_Background_Purple.png"},
    };
    CardSmallControl* card = CardSmallControl::control();
    ASSERT_NE(card, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelText);
        card->updateCard(c.quality, frame("QUV_Equip_501.png"), c.level, "名", c.showLevel, c.unused, c.showName);
        EXPECT_TRUE(shows(card->getCardFrame(), c.frame));
        EXPECT_TRUE(shows(card->getAvatarSprite(), "QUV_Equip_501.png"));
        EXPECT_STREQ(card->getLevelLabel()->getString(), c.levelText);
        EXPECT_STREQ(card->getNameLabel()->getString(), "名");
        // The level badge and its number go together; the sixth argument changes nothing.
        EXPECT_EQ(card->getLevelLabel()->isVisible(), c.showLevel);
        EXPECT_EQ(card->getLevelSprite()->isVisible(), c.showLevel);
        EXPECT_EQ(card->getNameLabel()->isVisible(), c.showName);
        EXPECT_FALSE(card->getSoulSprite()->isVisible());
    }
    card->updateCard(2, nullptr, 1, nullptr, true, false, true);
    EXPECT_STREQ(card->getNameLabel()->getString(), "");
}

// The hero's own quality, level and name; the picture falls back from the ready pose to
// the walking one, and to none; the visibility the caller chose stays.
TEST_F(CardSmallTest, HeroFillKeepsTheVisibilityItFinds)
{
    CardSmallControl* card = CardSmallControl::control();
    ASSERT_NE(card, nullptr);
    card->setLevelVisible(true);
    card->setNameVisible(false);

    CharacterAttribute evolved = hero(kBlueHero, 4, 23, "甲");
    card->updateCard(&evolved);
    EXPECT_TRUE(shows(card->getCardFrame(), "QUV_UI_Hero_Soul_Background_Purple.png"));
    EXPECT_TRUE(shows(card->getAvatarSprite(), "QUV_Character_5_Ready.png"));
    EXPECT_STREQ(card->getLevelLabel()->getString(), "23");
    EXPECT_STREQ(card->getNameLabel()->getString(), "甲");
    EXPECT_TRUE(card->getLevelLabel()->isVisible());
    EXPECT_TRUE(card->getLevelSprite()->isVisible());
    EXPECT_FALSE(card->getNameLabel()->isVisible());

    card->setLevelVisible(false);
    card->setNameVisible(true);
    CharacterAttribute walker = hero(kPurpleWalker, 2, 5, "乙");
    card->updateCard(&walker);
    EXPECT_TRUE(shows(card->getAvatarSprite(), "QUV_Character_6_Walk_Down_1.png"));
    EXPECT_FALSE(card->getLevelLabel()->isVisible());
    EXPECT_FALSE(card->getLevelSprite()->isVisible());
    EXPECT_TRUE(card->getNameLabel()->isVisible());

    CharacterAttribute bare = hero(kPlainHero, 1, 1, "丙");
    card->updateCard(&bare);
    EXPECT_TRUE(showsNothing(card->getAvatarSprite()));
    card->updateCard(nullptr);
    EXPECT_STREQ(card->getNameLabel()->getString(), "丙");
}

TEST_F(CardSmallTest, NameMovesDownAndSoulMarkFollowsQuality)
{
    CardSmallControl* card = CardSmallControl::control();
    ASSERT_NE(card, nullptr);
    card->setNameLabelAtBelow();
    EXPECT_TRUE(card->getNameLabel()->getPosition().equals(CCPoint(40, 12)));

    card->updateSoul(3);
    EXPECT_TRUE(shows(card->getSoulSprite(), "QUV_UI_Hero_Soul_Blue.png"));
    EXPECT_FALSE(card->getSoulSprite()->isVisible());
    card->setSoulVisible(true);
    EXPECT_TRUE(card->getSoulSprite()->isVisible());
    for (int quality : {999, 0, 2}) {  // no frame for these: the mark stays as it was
        card->updateSoul(quality);
        EXPECT_TRUE(shows(card->getSoulSprite(), "QUV_UI_Hero_Soul_Blue.png")) << quality;
        EXPECT_TRUE(card->getSoulSprite()->isVisible());
    }
}

// A layout without its members, or with them of the wrong class, still makes a card
// that takes every call; the missing picture area is logged.
TEST_F(CardSmallTest, CardWithoutItsMembersTakesEveryCall)
{
    write("QUV_UIControl_CardSmall.ccbi",
          layout(sized(lw::Node("CardSmallControl"), 80, 100)
                     .withChild(at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_CardFrame"))
                     .withChild(cardSprite("level.png", 0, 0).member(lw::kDocumentRoot, "m_NameLabel"))));
    CardSmallControl* card = CardSmallControl::control();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_CardSmall.ccbi: has no m_AvatarPlaceholder"));
    EXPECT_EQ(card->getCardFrame(), nullptr);
    EXPECT_EQ(card->getNameLabel(), nullptr);
    EXPECT_EQ(card->getAvatarSprite(), nullptr);
    CharacterAttribute unit = hero(kBlueHero, 3, 4, "甲");
    card->updateCard(&unit);
    card->updateCard(3, frame("QUV_Equip_501.png"), 4, "甲", true, false, true);
    card->setNameLabelAtBelow();
    card->updateSoul(3);
    card->setSoulVisible(true);

    write("QUV_UIControl_CardSmall.ccbi", layout(lw::Node("CCSprite")));
    EXPECT_EQ(CardSmallControl::control(), nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_CardSmall.ccbi: gives no small card"));
}

class CardLargeTest : public CardTest {};

TEST_F(CardLargeTest, LoadsWithoutNamePlateOrColour)
{
    CardLargeControl* card = CardLargeControl::control();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->getStarControl(), nullptr);
    EXPECT_EQ(card->getStarControl()->getParent(), card->getStarPlaceholder());
    EXPECT_EQ(card->getStarControl()->getChildrenCount(), 0u);
    EXPECT_FALSE(card->getNameNode()->isVisible());
    EXPECT_STREQ(card->getNameLabel()->getString(), "");
    EXPECT_FALSE(card->getColorSprite()->isVisible());
    card->setNameVisible(true);
    EXPECT_TRUE(card->getNameNode()->isVisible());
}

// Every part comes from the model's base record; the colour loops for blue and purple
// cards only, one animation at a time, and stops for other qualities.
TEST_F(CardLargeTest, FillsFromTheModelsBaseRecord)
{
    CardLargeControl* card = CardLargeControl::control();
    ASSERT_NE(card, nullptr);
    runMainScene()->addChild(card);

    // The hero evolved to purple still shows its model's blue card.
    CharacterAttribute evolved = hero(kBlueHero, 4, 30, "别名");
    card->updateCard(&evolved);
    EXPECT_TRUE(shows(card->getCardFrame(), "QUV_Card_Blue.png"));
    EXPECT_TRUE(shows(card->getAvatar(), "QUV_Character_5_Ready.png"));
    EXPECT_TRUE(card->getProfessionSprite()->isVisible());
    EXPECT_TRUE(shows(card->getProfessionSprite(), "QUV_UI_Profession_Zhan.png"));
    EXPECT_EQ(card->getStarControl()->getChildrenCount(), 4u);
    EXPECT_STREQ(card->getNameLabel()->getString(), "甲");
    EXPECT_FALSE(card->getNameNode()->isVisible());
    EXPECT_TRUE(card->getColorSprite()->isVisible());
    tick(0.15f);
    EXPECT_TRUE(shows(card->getColorSprite(), "colour2.png"));
    tick(0.1f);
    EXPECT_TRUE(shows(card->getColorSprite(), "colour1.png"));  // it loops

    // Purple replaces blue: were blue still running, it would turn the frame back.
    card->updateNPC(kPurpleWalker);
    EXPECT_TRUE(shows(card->getCardFrame(), "QUV_Card_Purple.png"));
    EXPECT_TRUE(showsNothing(card->getAvatar()));  // no ready pose; the walk is not used here
    EXPECT_FALSE(card->getProfessionSprite()->isVisible());  // profession 6 has no icon
    EXPECT_EQ(card->getStarControl()->getChildrenCount(), 5u);
    tick(0.35f);
    EXPECT_TRUE(shows(card->getColorSprite(), "colour3.png"));

    // A white card has no colour: the sprite hides and its animation stops.
    card->updateNPC(kBlueHero);
    tick(0.15f);
    card->updateNPC(kPlainHero);
    EXPECT_FALSE(card->getColorSprite()->isVisible());
    tick(0.3f);
    EXPECT_TRUE(shows(card->getColorSprite(), "colour2.png"));
    EXPECT_TRUE(shows(card->getCardFrame(), "QUV_Card_White.png"));
    EXPECT_EQ(card->getStarControl()->getChildrenCount(), 2u);
    EXPECT_FALSE(card->getProfessionSprite()->isVisible());  // profession 2 has no icon in this sheet
}

// A model the table does not hold empties the card and says so.
TEST_F(CardLargeTest, UnknownModelEmptiesTheCard)
{
    CardLargeControl* card = CardLargeControl::control();
    ASSERT_NE(card, nullptr);
    runMainScene()->addChild(card);
    card->updateNPC(kBlueHero);
    card->updateNPC(999);
    EXPECT_TRUE(logged("CardLargeControl: no hero base record of model 999"));
    EXPECT_TRUE(showsNothing(card->getAvatar()));
    EXPECT_FALSE(card->getProfessionSprite()->isVisible());
    EXPECT_EQ(card->getStarControl()->getChildrenCount(), 0u);
    EXPECT_STREQ(card->getNameLabel()->getString(), "");
    EXPECT_FALSE(card->getColorSprite()->isVisible());
    card->updateCard(nullptr);

    // Without its members the card still takes every call.
    write("QUV_UIControl_CardLarge.ccbi", layout(lw::Node("CardLargeControl")));
    CardLargeControl* bare = CardLargeControl::control();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_CardLarge.ccbi: has no m_StarPlaceholder"));
    bare->updateNPC(kBlueHero);
    bare->setNameVisible(true);
}

// Once the start-up registration has run, any layout may embed the cards.
TEST_F(CardLargeTest, LayoutsEmbedBothCardsOnceRegistered)
{
    auto embedded = [](const char* file, float x) {
        return at(lw::Node("CCBFile"), x, 100).with(lw::ccbFile("ccbFile", file));
    };
    lw::Node screen = lw::Node("CCLayer")
                          .withChild(embedded("QUV_UIControl_CardSmall.ccbi", 100))
                          .withChild(embedded("QUV_UIControl_CardLarge.ccbi", 300));
    write("QUV_UIControl_Cards.ccbi", layout(screen));
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    resources->registerCCBNodes();
    CCNode* root = resources->readNodeGraphFromFile("CCLayer", extension::CCLayerLoader::loader(), "QUV_UIControl_Cards.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2u);
    auto* small = dynamic_cast<CardSmallControl*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)));
    auto* large = dynamic_cast<CardLargeControl*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(1)));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(small->getPosition().equals(CCPoint(100, 100)));
    EXPECT_NE(small->getAvatarSprite(), nullptr);
    EXPECT_NE(small->getLevelLabel(), nullptr);
    EXPECT_NE(large->getStarControl(), nullptr);
    EXPECT_FALSE(large->getNameNode()->isVisible());
}

class FlippableCardTest : public CardTest {
protected:
    // A red 40 x 40 face over a blue back of the same size.
    FlippableSmallCard* redOverBlue()
    {
        loadSheet("faces.plist", {{"face.png", 40, 40, kRed}, {"back.png", 40, 40, kBlue}});
        return FlippableSmallCard::create(CCSprite::createWithSpriteFrameName("face.png"),
                                          CCSprite::createWithSpriteFrameName("back.png"));
    }
};

TEST_F(FlippableCardTest, HoldsBothFacesCentredWithTheFrontUp)
{
    CCNode* front = CCNode::create();
    front->setContentSize(CCSize(50, 70));
    CCNode* back = CCSprite::createWithSpriteFrameName("level.png");
    FlippableSmallCard* card = FlippableSmallCard::create(front, back);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getFront(), front);
    EXPECT_TRUE(card->getContentSize().equals(CCSize(50, 70)));
    ASSERT_EQ(card->getChildrenCount(), 2u);
    EXPECT_EQ(card->getChildren()->objectAtIndex(0), back);  // drawn first, so below
    EXPECT_EQ(card->getChildren()->objectAtIndex(1), front);
    for (CCNode* face : {front, back}) {
        EXPECT_TRUE(face->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
        EXPECT_TRUE(face->getPosition().equals(CCPoint(25, 35)));
    }
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
    card->flipCard();
    EXPECT_FALSE(front->isVisible());
    EXPECT_TRUE(back->isVisible());
    card->flipCard();
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());

    EXPECT_EQ(FlippableSmallCard::create(nullptr, back), nullptr);
    EXPECT_EQ(FlippableSmallCard::create(front, nullptr), nullptr);
}

// The faces change half-way, when the card stands edge-on; after the second half the
// back faces the viewer where the face was.
TEST_F(FlippableCardTest, OneFlipTurnsTheBackIn)
{
    FlippableSmallCard* card = redOverBlue();
    ASSERT_NE(card, nullptr);
    card->setPosition(CCPoint(300, 400));  // spans (300, 400) to (340, 440)
    runMainScene()->addChild(card);
    CCSequence* flip = card->getFlipAction(0.2f);
    ASSERT_NE(flip, nullptr);
    EXPECT_FLOAT_EQ(flip->getDuration(), 0.4f);
    tick(0.1f);
    EXPECT_TRUE(card->getFront()->isVisible());  // made, not run

    card->runAction(flip);
    tick(1.0f / 60);  // an action's first frame starts it at 0
    tick(0.19f);
    EXPECT_TRUE(card->getFront()->isVisible());
    tick(0.02f);
    EXPECT_FALSE(card->getFront()->isVisible());
    EXPECT_TRUE(card->getBack()->isVisible());
    tick(0.3f);
    render(card);
    EXPECT_TRUE(testsupport::nearPixel(readPixel(320, 420), kBlue));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(302, 402), kBlue));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(338, 438), kBlue));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(296, 420), kClear));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(344, 420), kClear));
}

// Each half orbits the eye from straight ahead down to the card's plane over its
// horizontal axis, so the card tips about that axis through its anchor (the lower
// edge by default): half-way through a half it has tipped 45 degrees and draws at full
// width but only about 28 of its 40 points high, the face in the first half and the
// back in the second. A turn in the screen's plane or about the upright would fail
// the corners or the top.
TEST_F(FlippableCardTest, EachHalfTipsTheCardAboutItsHorizontalAxis)
{
    FlippableSmallCard* card = redOverBlue();
    ASSERT_NE(card, nullptr);
    card->setPosition(CCPoint(300, 400));  // spans (300, 400) to (340, 440) when upright
    runMainScene()->addChild(card);
    card->runAction(card->getFlipAction(0.2f));
    tick(1.0f / 60);  // an action's first frame starts it at 0

    const struct {
        const char* half;
        float step;  // seconds from the moment before
        Pixel shown;
    } moments[] = {{"first half", 0.1f, kRed}, {"second half", 0.2f, kBlue}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.half);
        tick(m.step);
        render(card);
        for (auto inside : {CCPoint(320, 414), CCPoint(302, 402), CCPoint(338, 426)})
            EXPECT_TRUE(testsupport::nearPixel(readPixel(int(inside.x), int(inside.y)), m.shown))
                << inside.x << "," << inside.y;
        for (auto outside : {CCPoint(320, 432), CCPoint(302, 438), CCPoint(338, 438), CCPoint(320, 398)})
            EXPECT_TRUE(testsupport::nearPixel(readPixel(int(outside.x), int(outside.y)), kClear))
                << outside.x << "," << outside.y;
    }
}

TEST_F(FlippableCardTest, RepeatedFlipsEndOnTheFaceTheirCountGives)
{
    const struct {
        int times;
        bool frontUp;
    } cases[] = {{5, false}, {2, true}, {1, false}, {0, true}, {-3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        FlippableSmallCard* card = redOverBlue();
        ASSERT_NE(card, nullptr);
        runMainScene()->addChild(card);
        int changes = 0;
        bool front = true;
        card->playRepeatFlipAction(c.times);
        for (int step = 0; step < 120; ++step) {  // 2 s, far past the last flip
            tick(1.0f / 60);
            if (card->getFront()->isVisible() != front) {
                front = !front;
                ++changes;
            }
        }
        EXPECT_EQ(changes, c.times > 0 ? c.times : 0);
        EXPECT_EQ(card->getFront()->isVisible(), c.frontUp);
        EXPECT_NE(card->getBack()->isVisible(), c.frontUp);
        card->removeFromParent();
    }
}

} // namespace
