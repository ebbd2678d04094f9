// The lists that hear a finger before their rows' buttons (asked ahead of the rows' menus,
// or at their priority and registered after them), as the game shows them to the sample
// set's hero keeper: a finger that goes down on a row's button and drags the list presses
// nothing, though the button moved with it and it is lifted on the button; a tap, one that
// trembles by less than the list's threshold, presses the button once.
#include <string>
#include <vector>

#include "Data/CharacterAttribute.h"
#include "Flow/MainMenuControl.h"
#include "Flow/SettingsControl.h"
#include "host/Device.h"
#include "KeeperRoad.h"
#include "menu_nodes/CCMenu.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "Screens/Campaign/ChapterMapControl.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroLinks.h"
#include "Screens/Hero/HeroReplaceCell.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/JXLEntranceControl.h"
#include "Screens/Hero/JXLGroupCell.h"
#include "Screens/Hero/JXLMainControl.h"
#include "UI/HintControl.h"

using namespace cc;

namespace {

class SampleListDragTest : public KeeperRoad {
public:
    void SetUp() override
    {
        KeeperRoad::SetUp();
        host::Device::setDisplayDPI(160);  // a list's threshold is 7 points
        startGame();
        ASSERT_NO_FATAL_FAILURE(enterFromSplash());
        ASSERT_NE(home(), nullptr) << testing::PrintToString(alerts());
        settleAll();
        rememberHome();
    }

    void TearDown() override
    {
        host::Device::setDisplayDPI(0);
        KeeperRoad::TearDown();
    }

    // The hero replace list, the fight team's pick: row 0's 上阵.
    CCNode* openHeroPick()
    {
        HeroLinks::shared().openPickHero(nullptr, true, [this](CharacterAttribute* hero) { m_Picked.push_back(hero); });
        settleAll();
        HeroReplaceTableControl* table = shown<HeroReplaceTableControl>();
        HeroReplaceCell* row = table ? dynamic_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(0)) : nullptr;
        m_RowHero = row ? row->getHero() : nullptr;
        return row ? row->getReplaceMenuItem() : nullptr;
    }
    // The same row's card, which opens the hero's description.
    CCNode* openHeroPickCard()
    {
        CCNode* pick = openHeroPick();
        CCArray* items = pick ? pick->getParent()->getChildren() : nullptr;
        for (unsigned int i = 0; items && i < items->count(); ++i)
            if (items->objectAtIndex(i) != pick)
                return static_cast<CCNode*>(items->objectAtIndex(i));
        return nullptr;
    }
    // The responder told of the row's hero, counted; told of another, -1.
    int heroesPicked()
    {
        for (CharacterAttribute* hero : m_Picked)
            if (hero != m_RowHero)
                return -1;
        return int(m_Picked.size());
    }

    // The collection book's first volume: the first card of its first row.
    CCNode* openCollectionBook()
    {
        home()->onMainMenuControlSelectItem(nullptr, MainMenuControlItem::kJXL);
        settleAll();
        JXLEntranceControl* book = panelOnHome<JXLEntranceControl>();
        if (!book)
            return nullptr;
        book->showJXL(kJXLEntranceHMZL);
        settleAll();
        JXLMainControl* volume = panelOnHome<JXLMainControl>();
        JXLGroupCell* row = volume ? dynamic_cast<JXLGroupCell*>(volume->getTableView()->cellAtIndex(0)) : nullptr;
        return row ? row->getCardMenu()->getChildByTag(0) : nullptr;
    }
    // A hero's description, or the hint that the hero is not held yet.
    int cardsShown() { return onScene<HeroDescriptionControl>() + (HintControl::getSharedHint() ? 1 : 0); }

    // The settings panel's music switch.
    CCNode* openSettings()
    {
        home()->onSystemMenuItem(home()->getSystemMenu(), SystemMenuItem::kSettings);
        settleAll();
        SettingsControl* panel = panelOnHome<SettingsControl>();
        m_MusicWas = GameDataManager::sharedManager()->m_GameConfig->m_SystemConfig.m_BackgroundMusicEnable;
        return panel ? panel->itemWithTag(SettingsControl::kMusic) : nullptr;
    }
    int musicSwitched()
    {
        return GameDataManager::sharedManager()->m_GameConfig->m_SystemConfig.m_BackgroundMusicEnable != m_MusicWas;
    }

    // The chapter map's first city.
    CCNode* openChapterMap()
    {
        home()->onSystemMenuItem(home()->getSystemMenu(), SystemMenuItem::kCampaign);
        settleAll();
        ChapterMapControl* map = panelOnHome<ChapterMapControl>();
        return map ? map->getChapterItem(0, 1) : nullptr;
    }
    int stageListsOpened() { return panelOnHome<ChapterInfoControl>() ? 1 : 0; }

    template <class T>
    int onScene()
    {
        int count = 0;
        CCArray* children = director->getRunningScene()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            count += dynamic_cast<T*>(children->objectAtIndex(i)) != nullptr;
        return count;
    }

    std::vector<CharacterAttribute*> m_Picked;
    CharacterAttribute* m_RowHero = nullptr;
    bool m_MusicWas = false;
};

TEST_F(SampleListDragTest, ADragFromARowsButtonPressesNothingATapPressesItOnce)
{
    // A list, the button in one of its rows that the finger goes down on, and what a press
    // of that button does, counted.
    const struct {
        const char* name;
        CCNode* (SampleListDragTest::*open)();
        int (SampleListDragTest::*presses)();
    } lists[] = {
        {"hero replace list, 上阵", &SampleListDragTest::openHeroPick, &SampleListDragTest::heroesPicked},
        {"hero replace list, card", &SampleListDragTest::openHeroPickCard, &SampleListDragTest::cardsShown},
        {"collection book, card", &SampleListDragTest::openCollectionBook, &SampleListDragTest::cardsShown},
        {"settings, music switch", &SampleListDragTest::openSettings, &SampleListDragTest::musicSwitched},
        {"chapter map, city", &SampleListDragTest::openChapterMap, &SampleListDragTest::stageListsOpened},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        CCRefPtr<CCNode> held((this->*list.open)());
        CCNode* button = held.get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ((this->*list.presses)(), 0);

        EXPECT_GE(dragListFrom(button), 40.0f) << "the button moved with the finger";
        settleAll();
        const int dragged = (this->*list.presses)();
        EXPECT_EQ(dragged, 0) << "a drag from the button";
        if (dragged != 0) {
            backHome();  // what it pressed may have closed the list
            continue;
        }
        trembleTap(button);
        settleAll();
        EXPECT_EQ((this->*list.presses)(), 1) << "a tap that trembles";
        backHome();
    }
}

} // namespace
