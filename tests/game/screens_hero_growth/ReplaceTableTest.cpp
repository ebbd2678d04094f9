/*
 * Tests the hero replace table: which heroes it lists and in what order, what a pick tells its
 * responder and the tutorial guide, how taps on and outside the panel behave, and that drags from
 * a row's buttons trigger nothing. The fixture's open() sets the responder, adds the heroes and
 * shows the table. The Picker responder records each pick and removes the table, so tests can
 * check both the picks and whether the table is still on screen.
 */
#include "HeroGrowthTestSupport.h"
#include "host/Device.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroReplaceTableControl.h"

namespace growthtest {
namespace {

// Records every picked hero in pick order and removes the table on each pick, so a test that picks
// twice must hold its own reference to the table.
class Picker : public HeroReplaceTableControlResponder {
public:
    void onHeroReplaceTableClickReplaceHero(HeroReplaceTableControl* table, CharacterAttribute* hero) override
    {
        picked.push_back(hero);
        table->removeFromParentAndCleanup(true);
    }
    std::vector<CharacterAttribute*> picked;
};

class ReplaceTableTest : public HeroGrowthTest {
protected:
    // Returns null when control() fails, so callers assert on the result; the responder is set
    // before the heroes are added and the table is shown.
    HeroReplaceTableControl* open(HeroReplaceTableControlResponder* responder)
    {
        HeroReplaceTableControl* table = HeroReplaceTableControl::control();
        if (!table)
            return nullptr;
        table->setResponder(responder);
        table->addHeroes();
        table->show();
        return table;
    }
    // Puts the shared guide model mid-tutorial (main guide unfinished, step 500); in this state
    // the table registers its first row as the first-hero guide focus.
    static void inTutorial()
    {
        GuideModel::sharedModel()->m_MainFinished = false;
        GuideModel::sharedModel()->m_Step = 500;
    }
};

// One row per model (its best hero), no fighting and no experience heroes, strongest first.
TEST_F(ReplaceTableTest, ListsTheBestHeroOfEachModelNotFightingStrongestFirst)
{
    addHero(1, kPlain, 9);
    CharacterAttribute* weakWarrior = addHero(2, kWarrior, 2);
    CharacterAttribute* bestWarrior = addHero(3, kWarrior, 7);
    addHero(4, kExpHero, 20);
    CharacterAttribute* triple = addHero(5, kTriple, 3, 1);
    CharacterAttribute* fighter = addHero(6, kPlain, 12);
    // Best heroes are computed again after the fighter joins the team, so the plain model's best
    // hero is known to be fighting.
    account()->updateBestHeroes();
    data()->appendHeroToFightTeam(fighter);
    account()->updateBestHeroes();
    (void)weakWarrior;

    Picker picker;
    HeroReplaceTableControl* table = open(&picker);
    ASSERT_NE(table, nullptr);
    // The plain model's best hero fights, so the model has no row; quality comes first:
    // the blue warrior before the green hero of step 1.
    const std::vector<CharacterAttribute*> expected = {bestWarrior, triple};
    EXPECT_EQ(table->getHeroes(), expected);
    EXPECT_EQ(table->getNumOfHeroes(), 2u);
    // The rows drawn from the list's top: the warrior's blue card frame in row 0.
    EXPECT_TRUE(nearPixel(drawnAt(183, 690), kBlue));
    tick(0.1f);
    cc::extension::CCTableViewCell* first = table->getTableView()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textOf(static_cast<HeroReplaceCell*>(first)->getNameLabel()), "甲");
    EXPECT_EQ(textOf(static_cast<HeroReplaceCell*>(first)->getHealthValueLabel()), "160");
}

TEST_F(ReplaceTableTest, PickingTellsTheResponderAndTheTutorialOfTheFirstRow)
{
    inTutorial();
    CharacterAttribute* warrior = addHero(1, kWarrior, 5);
    CharacterAttribute* plain = addHero(2, kPlain, 1);
    Picker picker;
    HeroReplaceTableControl* table = open(&picker);
    const GuideLocationType first = HeroReplaceTableControl::kGuideFirstHero;
    HeroReplaceCell* row0 = static_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(0));
    EXPECT_EQ(GuideModel::sharedModel()->getFocusNodeForLocation(first), row0->getShangzhenNode());
    // Picking row 1 makes the Picker remove the table; this reference keeps the table and row0
    // alive for the second pick.
    cc::CCRefPtr<HeroReplaceTableControl> keep(table);
    // Picking the second row leaves the guide focus in place; only picking row 0 clears it, and
    // picks are recorded in pick order (plain, then warrior).
    static_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(1))->onReplace(nullptr);
    EXPECT_NE(GuideModel::sharedModel()->getFocusNodeForLocation(first), nullptr);
    row0->onReplace(nullptr);
    EXPECT_EQ(GuideModel::sharedModel()->getFocusNodeForLocation(first), nullptr);
    EXPECT_EQ(picker.picked, (std::vector<CharacterAttribute*>{plain, warrior}));
    EXPECT_EQ(onScreen<HeroReplaceTableControl>(), nullptr);
}

TEST_F(ReplaceTableTest, WithoutHeroesOrResponderNothingIsPickedOrPointedAt)
{
    inTutorial();
    // With no heroes the list is empty and no guide focus is registered, even in the tutorial.
    HeroReplaceTableControl* empty = open(nullptr);
    EXPECT_EQ(empty->getNumOfHeroes(), 0u);
    EXPECT_EQ(empty->getRegisteredFoucusNodeByLocationType(HeroReplaceTableControl::kGuideFirstHero), nullptr);
    empty->removeFromParentAndCleanup(true);

    addHero(1, kWarrior, 5);
    HeroReplaceTableControl* table = open(nullptr);
    // With no responder, nothing removes the table, so picking leaves it on screen.
    static_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(0))->onReplace(nullptr);
    EXPECT_EQ(onScreen<HeroReplaceTableControl>(), table);
}

TEST_F(ReplaceTableTest, TapsOnThePanelStayTapsOutsideClose)
{
    addHero(1, kWarrior, 5);
    Picker picker;
    HeroReplaceTableControl* table = open(&picker);
    // The panel around the list swallows the tap; the row's card opens the description
    // without a dismantle button, over the list.
    tap(170, 230);
    EXPECT_EQ(onScreen<HeroReplaceTableControl>(), table);
    // The card opens a description with its dismantle item hidden and its close menu at priority
    // -129.
    static_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(0))->onCheckItem(nullptr);
    HeroDescriptionControl* description = onScreen<HeroDescriptionControl>();
    ASSERT_NE(description, nullptr);
    EXPECT_FALSE(description->getXiejiaMenuItem()->isVisible());
    EXPECT_EQ(description->getCloseMenu()->getTouchPriority(), -129);
    description->onClose(nullptr);
    // A tap outside the panel closes the table without picking anything.
    tap(40, 40);
    EXPECT_EQ(onScreen<HeroReplaceTableControl>(), nullptr);
    EXPECT_TRUE(picker.picked.empty());
}

// A finger that goes down on a row's pick button or its card and drags the list, the button
// moving with it, neither picks nor opens anything; a tap that trembles picks or opens once.
TEST_F(ReplaceTableTest, ADragFromARowsButtonsPicksAndOpensNothing)
{
    // The display density is fixed at 160 while this test drags, and set back to 0 at the end.
    host::Device::setDisplayDPI(160);
    CharacterAttribute* warrior = addHero(1, kWarrior, 5);
    addHero(2, kPlain, 3);
    addHero(3, kTriple, 2);
    Picker picker;
    // Each case names a button, says whether it is the card, and counts that button's effect: the
    // picks so far, or 1 while a description is on screen.
    const struct {
        const char* name;
        bool card;
        std::function<int()> presses;
    } buttons[] = {
        {"上阵", false, [&] { return int(picker.picked.size()); }},
        {"card", true, [] { return onScreen<HeroDescriptionControl>() ? 1 : 0; }},
    };
    for (const auto& each : buttons) {
        SCOPED_TRACE(each.name);
        HeroReplaceTableControl* table = open(&picker);
        cc::CCRefPtr<HeroReplaceTableControl> keep(table);
        auto* row = static_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(0));
        cc::CCNode* button = row->getReplaceMenuItem();
        // For the card, the menu's children other than the pick item are searched; when there are
        // several, the last one is used.
        if (each.card)
            for (unsigned int i = 0; i < row->getMenu()->getChildrenCount(); ++i)
                if (row->getMenu()->getChildren()->objectAtIndex(i) != button)
                    button = static_cast<cc::CCNode*>(row->getMenu()->getChildren()->objectAtIndex(i));
        // dragListFrom returns how far the button moved; 40 or more shows that it scrolled with
        // the list.
        EXPECT_GE(dragListFrom(button), 40.0f) << "the button moved with the finger";
        tick(1.0f);
        EXPECT_EQ(each.presses(), 0) << "a drag from the button";
        EXPECT_EQ(onScreen<HeroReplaceTableControl>(), table);

        trembleTap(button);
        tick(1.0f);
        EXPECT_EQ(each.presses(), 1) << "a tap that trembles";
        if (HeroDescriptionControl* description = onScreen<HeroDescriptionControl>())
            description->onClose(nullptr);
        table->removeFromParentAndCleanup(true);
    }
    // Only the trembling tap on the pick button adds a pick, the first row's hero, so exactly one
    // warrior is recorded.
    EXPECT_EQ(picker.picked, std::vector<CharacterAttribute*>{warrior});
    host::Device::setDisplayDPI(0);
}

} // namespace
} // namespace growthtest
