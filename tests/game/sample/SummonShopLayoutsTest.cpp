// The sample set's layouts of the summoning and shop screens, read by the screens
// themselves with every member bound, filled from a scripted server and drawn offscreen.
#include <algorithm>

#include "SampleSetTest.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCArray.h"
#include "Data/ObjParseEngine.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCAnimation.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpClient.h"
#include "platform/linux/CCApplication.h"
#include "Screens/Equipment/JinnangControl.h"
#include "Screens/Equipment/JinnangRewardControl.h"
#include "Screens/Hero/DianjiangEffectControl.h"
#include "Screens/Hero/DianjiangEntranceControl.h"
#include "Screens/Hero/DianjiangShenjiangControl.h"
#include "Screens/Hero/ZhaomuEffectControl.h"
#include "Screens/Shop/ShopControl.h"
#include "Screens/Shop/ZhaocaiControl.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardLargeControl.h"
#include "UI/CustomActions.h"
#include "UI/FlippableSmallCard.h"
#include "UI/UIServices.h"

using namespace cc;

namespace {

class SummonShopLayoutsTest : public sampletest::SampleSetTest {
protected:
    void SetUp() override
    {
        // The sample application has to exist before the base fixture sets up, so this call comes
        // first.
        sampletest::ensureSampleApplication();
        SampleSetTest::SetUp();
        // Sprite sheets, animations and the two object tables are loaded before any screen is
        // built, so frame lookups succeed and the log checks at each test's end find no
        // missing-frame lines.
        UIServices::install();
        // What the preloading would have cached: the interface sheets and the shared list.
        for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_5.plist", "QUV_Texture_Cards_1.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("Animations.plist");
        ResourceManage::sharedResourceMange()->getObjParseEngine()->loadNpcBase("NpcBase.obj");
        ResourceManage::sharedResourceMange()->getObjParseEngine()->loadEquipBase("EquipBase.obj");
        // Points every request at the loopback server, whose replies each test registers through
        // reply().
        QuvAPIHelper::setBaseURL(server.baseUrl());
        scene = SceneManager::sharedManager()->getMainScene();
        // The main scene is run and drawn once, so that controls added to it later are drawn by
        // drawnPixels(scene).
        director->runWithScene(scene);
        director->drawScene();
    }

    void TearDown() override
    {
        // Pending tasks are dropped before the client is destroyed, and the base URL is cleared,
        // so nothing carries over into the next test.
        NetworkManager::sharedManager()->removeAllTask();
        QuvHttpClient::destroyInstance();
        QuvAPIHelper::setBaseURL("");
        director->end();
        // One more main loop lets the director's end take effect before the base teardown runs.
        director->mainLoop();
        // The director pointer is read again from the shared accessor, so the base teardown works
        // on the current instance.
        director = CCDirector::sharedDirector();
        SampleSetTest::TearDown();
    }

    // Registers a 200 JSON reply for a method and path on the loopback server.
    void reply(const std::string& method, const std::string& path, const std::string& json)
    {
        server.on(method, "//1/" + path, testsupport::HttpReply::json(200, json));
    }

    // Frames until every request has been answered.
    void deliverAll()
    {
        // Each pass waits on the client and then advances one frame, stopping once nothing is
        // pending or after 600 frames, which is ten seconds of scheduler time at 60 frames per
        // second.
        QuvHttpClient* client = QuvHttpClient::getInstance();
        for (int frames = 0; frames < 600 && client->getPendingCount() > 0; ++frames) {
            client->waitForFinishedResponses(1);
            tick(1.0f / 60);
        }
        // Two more frames are given after the last response arrives, so work scheduled from its
        // handling also runs.
        tick(2.0f / 60);
    }

    void tick(float seconds)
    {
        // Steps the scheduler in fixed 1/60 s frames, and a remainder counts as a whole frame. For
        // example, tick(2.0f / 60) runs two updates, and tick(1.05f) runs about 63.
        for (; seconds > 1e-6f; seconds -= 1.0f / 60)
            director->getScheduler()->update(1.0f / 60);
    }

    // The words of the labels under a node that show any.
    static std::vector<std::string> labelTexts(CCNode* node)
    {
        // Walks depth first in child order and collects only descendants, never the node itself.
        std::vector<std::string> texts;
        CCArray* children = node->getChildren();
        // A node without a children array yields an empty list.
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
            CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(child);
            // Hidden labels and empty strings are skipped, but their children are still searched,
            // because the visibility of ancestors is not checked.
            if (label && label->isVisible() && *label->getString())
                texts.push_back(label->getString());
            const std::vector<std::string> under = labelTexts(child);
            texts.insert(texts.end(), under.begin(), under.end());
        }
        return texts;
    }

    testsupport::LoopbackHttpServer server;
    CCScene* scene = nullptr;
};

TEST_F(SummonShopLayoutsTest, SummoningScreensReadTheirMembersAndDraw)
{
    // The capture spans the whole test and is searched at its end for lines of a missing member or
    // sprite frame.
    testsupport::LogCapture log;
    // The "hu" entry carries a countdown of 90, which the check below expects to read as 00:01:30.
    reply("GET", "shop/characters",
          R"({"categories": [{"category": "hu", "countdown": 90, "price": {"money": "gold", "amount": 20}, "times": 0},
                             {"category": "shen1", "countdown": 0, "price": {"money": "gold", "amount": 30}, "times": 4}]})");
    CCRefPtr<DianjiangEntranceControl> entrance(DianjiangEntranceControl::control());
    ASSERT_TRUE(entrance);
    // EXPECT_NE rather than ASSERT, so that every unbound member is reported in one run.
    for (CCNode* member : std::initializer_list<CCNode*>{
             entrance->getYongjiangCostLabel(), entrance->getYouqingdianOwnedLabel(), entrance->getHujiangCostLabel(),
             entrance->getHujiangFreeTimeLabel(), entrance->getHujiangCostTypeIcon(), entrance->getShenjiangCostLabel(),
             entrance->getShenjiangFreeTimeLabel(), entrance->getShenjiangCostTypeIcon(),
             entrance->getShenjiangMenuItem(), entrance->getHujiangMenuItem()})
        EXPECT_NE(member, nullptr);
    entrance->setPosition(CCPoint(320, 480));
    // The entrance joins the scene before replies are delivered, so it is drawn when the scene is
    // measured.
    scene->addChild(entrance.get());
    deliverAll();
    // About 63 frames pass after delivery before the countdown label is read.
    tick(1.05f);
    EXPECT_STREQ(entrance->getHujiangFreeTimeLabel()->getString(), "00:01:30后免费");
    EXPECT_GT(drawnPixels(scene), 200);

    // A null sender stands for a tap; the popup it opens is taken from the entrance.
    entrance->onShenjiang(nullptr);
    DianjiangShenjiangControl* popup = entrance->getShenjiangPopup();
    ASSERT_NE(popup, nullptr);
    for (CCNode* member : std::initializer_list<CCNode*>{
             popup->getMenu(), popup->getRemainTimesLabel(), popup->getOneCostLabel(), popup->getTenCostLabel(),
             popup->getOneMenuItem(), popup->getPurpleRemainSprite(), popup->getPurpleNoticeSprite(),
             popup->getOneCostSprite()})
        EXPECT_NE(member, nullptr);
    // These figures come from the reply delivered earlier, because no new reply is registered
    // before the checks.
    EXPECT_STREQ(popup->getRemainTimesLabel()->getString(), "3");
    EXPECT_STREQ(popup->getOneCostLabel()->getString(), "免费");

    // The effects: every animation they play is in the set, and the cards flip on the places.
    const std::pair<const char*, CCAnimation*> animations[] = {
        {"juqi", CustomActions::animationForZhaomuJuqi()},
        {"appear", CustomActions::animationForZhaomuAppear()},
        {"open", CustomActions::animationForZhaomuDianjiangOpen()},
        {"coins", CustomActions::animationForZhaocai()}};
    // An animation that is missing or has no frames fails, and its short name is printed.
    for (const auto& animation : animations)
        EXPECT_TRUE(animation.second && animation.second->getFrames()->count() > 0)
            << animation.first;
    CCRefPtr<ZhaomuEffectControl> single(ZhaomuEffectControl::control());
    ASSERT_TRUE(single);
    for (CCNode* member : std::initializer_list<CCNode*>{single->getJuqiSprite(), single->getLightSprite(),
                                                         single->getAvatarCard(), single->getContainer()})
        EXPECT_NE(member, nullptr);
    // About 116 frames (1.93 s) are ticked for the single-hero effect to finish; the container
    // should then hold at least two children.
    single->presentHero(108);
    tick(1.23f + 0.7f);
    EXPECT_TRUE(single->isFinished());
    EXPECT_GE(single->getContainer()->getChildrenCount(), 2u);
    EXPECT_GT(drawnPixels(scene), 300);
    single->onBlankMenuItem(nullptr);

    CCRefPtr<DianjiangEffectControl> several(DianjiangEffectControl::control());
    ASSERT_TRUE(several);
    EXPECT_EQ(several->getPlaceholders().size(), 10u);
    // The ten ids repeat 104, 105 and 106, yet ten cards are expected, so a repeated id still gets
    // its own card.
    several->showEffect({101, 102, 103, 104, 105, 106, 107, 104, 105, 106});
    EXPECT_EQ(several->getCards().size(), 10u);
    // 3.3 s is about 198 frames, by which time each card should have flipped to show its front.
    tick(3.3f);
    EXPECT_TRUE(several->isFinished());
    for (FlippableSmallCard* card : several->getCards())
        EXPECT_TRUE(card->getFront()->isVisible());
    EXPECT_GT(drawnPixels(scene), 300);

    // Both searches report the full captured log on failure.
    EXPECT_EQ(log.text.find("gives no"), std::string::npos) << log.text;
    EXPECT_EQ(log.text.find("is not in the sprite-frame cache"), std::string::npos) << log.text;
}

TEST_F(SummonShopLayoutsTest, ShopScreensReadTheirMembersAndDraw)
{
    testsupport::LogCapture log;
    // The hub is measured on its own, without being added to the scene.
    CCRefPtr<ShopControl> hub(ShopControl::control());
    ASSERT_TRUE(hub);
    for (CCNode* member : std::initializer_list<CCNode*>{hub->getActivityMenuItem(), hub->getDianjiangMenuItem(),
                                                         hub->getTalvekMenuItem(), hub->getZhaocaiMenuItem(),
                                                         hub->getRechargeMenuItem()})
        EXPECT_NE(member, nullptr);
    hub->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(hub.get()), 200);

    // The "amount" of 2000 in this reply is what the copper label should show after delivery.
    reply("GET", "shop/coppers", R"({"silvers": 50, "coppers": 10, "price": 10, "amount": 2000, "times": 5})");
    CCRefPtr<ZhaocaiControl> fortune(ZhaocaiControl::control());
    ASSERT_TRUE(fortune);
    for (CCNode* member : std::initializer_list<CCNode*>{fortune->getTongqianLabel(), fortune->getYuanbaoLabel(),
                                                         fortune->getZhaocaiCountLabel(), fortune->getZhaocaiMenuItem(),
                                                         fortune->getEffectSprite()})
        EXPECT_NE(member, nullptr);
    fortune->setPosition(CCPoint(320, 480));
    // The fortune screen joins the scene while its reply is delivered and is removed with cleanup
    // afterwards, so later scene drawings no longer include it.
    scene->addChild(fortune.get());
    deliverAll();
    EXPECT_STREQ(fortune->getTongqianLabel()->getString(), "2000");
    EXPECT_GT(drawnPixels(fortune.get()), 200);
    fortune->removeFromParentAndCleanup(true);

    reply("GET", "shop/boxs", R"({"boxs": [{"type": "normal", "price": {"amount": 1, "money": "talvek"}},
                                           {"type": "advanced", "price": {"amount": 50, "money": "gold"}}]})");
    // The bags screen never joins the scene; its request is still answered by deliverAll, and "50"
    // comes from the advanced box's price.
    CCRefPtr<JinnangControl> bags(JinnangControl::control());
    ASSERT_TRUE(bags);
    for (CCNode* member : std::initializer_list<CCNode*>{bags->getNormalCostIcon(), bags->getSeniorCostIcon(),
                                                         bags->getOpenNormalMenuItem(), bags->getOpenSeniorMenuItem(),
                                                         bags->getNormalPriceLabel(), bags->getSeniorPriceLabel()})
        EXPECT_NE(member, nullptr);
    deliverAll();
    EXPECT_STREQ(bags->getSeniorPriceLabel()->getString(), "50");
    bags->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(bags.get()), 200);
    // The animation named here must already be in the cache once the bags screen is built.
    ASSERT_NE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Effect_Dianjiang_Update"), nullptr);

    // Each reward node of the popup names what was given, with the amount of copper or pills.
    const EquipBase* item = ResourceManage::sharedResourceMange()->getEquipBaseDataForModel(501);
    ASSERT_NE(item, nullptr);
    // The equipment name of model 501 from the loaded table is the word expected in both equipment
    // rewards.
    const std::string sword = item->name;
    // Each case pairs a way of filling the popup with the words its labels must show.
    const struct {
        std::function<void(JinnangRewardControl*)> show;
        std::vector<std::string> words;
    } shows[] = {
        {[](JinnangRewardControl* p) { p->showMoneyReward(1500); }, {"铜钱", "1500"}},
        {[](JinnangRewardControl* p) { p->showJJDReward(3); }, {"进阶丹", "3"}},
        {[](JinnangRewardControl* p) { p->showEquipReward(501); }, {sword}},
        {[](JinnangRewardControl* p) { p->showEquipPieceReward(501); }, {sword}},
    };
    for (const auto& show : shows) {
        // The first expected word labels each case's failures.
        SCOPED_TRACE(show.words.front());
        // A fresh popup is built for each case and closed at the end of its pass.
        JinnangRewardControl* popup = JinnangRewardControl::control();
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(popup->getBody(), nullptr);
        EXPECT_NE(popup->getCloseButtonMenuItem(), nullptr);
        show.show(popup);
        ASSERT_NE(popup->getContent(), nullptr);
        // The content of each reward must hold a child of tag 1.
        EXPECT_NE(popup->getContent()->getChildByTag(1), nullptr);
        // Visible label texts anywhere under the content are compared whole against each expected
        // word.
        const std::vector<std::string> shown = labelTexts(popup->getContent());
        for (const std::string& word : show.words)
            EXPECT_TRUE(std::find(shown.begin(), shown.end(), word) != shown.end()) << word << " is not shown";
        EXPECT_GT(drawnPixels(scene), 150);
        popup->onClose(nullptr);
    }
    // Only the missing-member line is searched in this test's log.
    EXPECT_EQ(log.text.find("gives no"), std::string::npos) << log.text;
}

} // namespace
