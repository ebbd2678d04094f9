// After the start road: the shop hub from the system bar, the summoning entrance with the
// free draw the stand-in server offers, the drawn hero presented and added to the roster,
// and kept after a restart. The tutorial's spotlight still waits on the home button and
// takes every other touch, so the screens are driven through their buttons' handlers; the
// entrance and the effect are drawn and read back.
#include "RoadFixture.h"
#include "Screens/Hero/DianjiangEntranceControl.h"
#include "Screens/Hero/SummonScreens.h"
#include "Screens/Hero/ZhaomuEffectControl.h"
#include "Screens/Shop/ShopControl.h"
#include "Screens/Shop/ShopScreens.h"
#include "UI/CardLargeControl.h"

using namespace cc;
using namespace e2e;

namespace {

class SummonRoadTest : public RoadFixture {
protected:
    // The summoning entrance, opened from the shop hub as the system bar opens it (the
    // screens' entries filled as the program's start-up fills them).
    DianjiangEntranceControl* openEntrance()
    {
        installSummonScreens(FlowScreens::shared());
        installShopScreens(FlowScreens::shared());
        MainMenu* home = currentMenu<MainMenu>();
        if (!home)
            return nullptr;
        home->onSystemMenuItem(home->getSystemMenu(), SystemMenuItem::kShop);
        settle();
        ShopControl* hub = panelOnHome<ShopControl>();
        if (!hub)
            return nullptr;
        hub->onMenuItem(hub->getDianjiangMenuItem());
        settle();
        deliverAll();
        return panelOnHome<DianjiangEntranceControl>();
    }

    // Whether the node is drawn: its centre on the screen is not the clear colour.
    bool drawn(CCNode* node)
    {
        drawFrame();
        const CCPoint centre =
            node->convertToWorldSpace(CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2));
        return uitest::readPixel(int(centre.x), int(centre.y)).a != 0;
    }
};

TEST_F(SummonRoadTest, AFreeDrawBringsAHeroThatStaysAfterARestart)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(playStartRoad());
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    const size_t heroes = account->m_Heroes.size();

    DianjiangEntranceControl* entrance = openEntrance();
    ASSERT_NE(entrance, nullptr);
    tick(1.05f);
    // The first hu draw is free.
    EXPECT_EQ(std::string(entrance->getHujiangCostLabel()->getString()), "免费");
    EXPECT_TRUE(drawn(entrance->getHujiangMenuItem()));

    entrance->onHujiang(nullptr);
    deliverAll();
    ZhaomuEffectControl* effect = shown<ZhaomuEffectControl>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(account->m_Heroes.size(), heroes + 1);
    CharacterAttribute* hero = account->m_Heroes.back();
    const uint64_t uid = hero->m_UID;
    const unsigned int model = hero->m_ID;
    tick(2.5f);
    EXPECT_TRUE(effect->isFinished());
    EXPECT_TRUE(drawn(effect->getAvatarCard()));
    effect->onBlankMenuItem(nullptr);
    EXPECT_EQ(shown<ZhaomuEffectControl>(), nullptr);
    EXPECT_FALSE(entrance->isDrawPending());
    // The roster holds it as the best hero of its model.
    ASSERT_NE(account->getHero(uid), nullptr);
    EXPECT_NE(account->m_BestHeroes.find(model), account->m_BestHeroes.end());
    deliverAll();
    // The refreshed terms: the next hu draw waits and costs ingots.
    tick(1.05f);
    EXPECT_EQ(std::string(entrance->getHujiangCostLabel()->getString()), "20");
    EXPECT_TRUE(entrance->getHujiangFreeTimeLabel()->isVisible());

    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    account = GameDataManager::sharedManager()->m_GameAchievement;
    ASSERT_NE(account->getHero(uid), nullptr);
    EXPECT_EQ(account->getHero(uid)->m_ID, model);
    EXPECT_EQ(account->m_Heroes.size(), heroes + 1);
    expectNoMissingFiles();
}

} // namespace
