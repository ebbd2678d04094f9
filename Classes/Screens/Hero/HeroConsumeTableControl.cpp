/*
 * Reads the material table from its layout and turns it into a layer that takes touches one at a
 * time and watches the account. show stores the candidates and builds the rows. A row's select
 * press is turned back into its hero through the row's index and passed to the responder.
 */
#include "Screens/Hero/HeroConsumeTableControl.h"

#include "Flow/ReplyReading.h"
#include "Screens/Hero/HeroTouchAreas.h"
#include "touch_dispatcher/CCTouch.h"
#include "UI/CreateNode.h"

using namespace cc;

namespace {
// Lower values are served first, so the list (-131) and the row menus (-132) get a touch before
// this layer does.
const int kLayerPriority = -130;
} // namespace

HeroConsumeTableControl* HeroConsumeTableControl::create() { return createNode<HeroConsumeTableControl>(); }

HeroConsumeTableControl* HeroConsumeTableControl::control()
{
    return readScreenLayout<HeroConsumeTableControl, HeroConsumeTableControlLoader>(kLayout, "material table");
}

bool HeroConsumeTableControl::init()
{
    if (!CCLayer::init())
        return false;
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kLayerPriority);
    setTouchEnabled(true);
    // Adding the observer is what lets a change of heroes close the table.
    ReplyReading::account()->addObserver(this);
    return true;
}

void HeroConsumeTableControl::show(const std::vector<CharacterAttribute*>& heroes)
{
    m_Heroes = heroes;
    showRows();
}

void HeroConsumeTableControl::onHeroConsumeCellClickConsume(HeroConsumeCell* cell)
{
    // Keeps the table alive while the responder runs, since the responder may remove it.
    CCRefPtr<HeroConsumeTableControl> hold(this);
    // A row index with no hero behind it sends nothing.
    if (CharacterAttribute* hero = heroAt(cell->getIdx()))
        if (m_Responder)
            m_Responder->onHeroConsumeTableClickConsumeHero(this, hero);
}

bool HeroConsumeTableControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    if (!touchInsideNode(m_TableContainer, touch))
        removeFromParentAndCleanup(true);
    // True even after closing, so the closing tap never reaches the screen below.
    return true;
}

void HeroConsumeTableControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    if (type != GameAchievement::kHeroes)
        return;
    // Removal may drop the last reference to the table while this method is still running.
    CCRefPtr<HeroConsumeTableControl> hold(this);
    removeFromParentAndCleanup(true);
}
