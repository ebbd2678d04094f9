/*
 * Implements the tutorial overlays: building them by create or from a layout, keeping named layout
 * members, tracking swipes, wiring the tap button and reporting to the responder. control reads
 * the layout file, and the file's loader calls create; while it loads, onAssignCCBMemberVariable
 * fills m_Members, and onNodeLoaded then wires the tap button from them. A finished gesture calls
 * report, which forwards through tell to the overlay's own responder method.
 */
#include "Battle/BattleGuideControls.h"

#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCSet.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "support/CCPointExtension.h"
#include "support/ccLog.h"
#include "touch_dispatcher/CCTouch.h"

using namespace cc;

namespace {

// Two-step construction: a failed init deletes the object, and a successful one hands it to the
// autorelease pool.
template <class Control>
Control* createControl()
{
    Control* control = new Control();
    if (!control->init()) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

// Reads the class's layout with its own loader; a result that is not of the class is logged and
// returned as null.
template <class Control, class Loader>
Control* readControl()
{
    Control* control = dynamic_cast<Control*>(ResourceManage::sharedResourceMange()->readNodeGraphFromFile(
        Control::className(), Loader::loader(), Control::kLayoutFile));
    if (!control)
        CCLogRefusal(Control::kLayoutFile, "gives no %s", Control::className());
    return control;
}

// Tells a responder with the overlay kept alive: the responder removes it meanwhile.
template <class Control, class Responder>
void tell(Control* control, Responder* responder, void (Responder::*operation)(Control*))
{
    // With no responder the gesture is dropped.
    if (!responder)
        return;
    CCRefPtr<Control> hold(control);
    (responder->*operation)(control);
}

} // namespace

bool BattleGuideLayoutOwner::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Only members whose owner is this overlay are kept, and a repeated name overwrites the
    // earlier node. The result is true in every case, so the reader treats each assignment as
    // handled.
    if (target == layoutTarget() && name)
        m_Members[name] = node;
    return true;
}

CCNode* BattleGuideLayoutOwner::getMember(const std::string& name) const
{
    // An unknown name gives null and adds no empty entry, which operator[] would do.
    auto found = m_Members.find(name);
    return found == m_Members.end() ? nullptr : found->second;
}

// ---- Swipes ----

void BattleGuideSwipeControl::ccTouchesBegan(CCSet*, CCEvent*) { m_Tracking = true; }

void BattleGuideSwipeControl::ccTouchesMoved(CCSet* touches, CCEvent*)
{
    // A move outside a tracked touch, or one with an empty set, is ignored.
    if (!m_Tracking || !touches || touches->count() == 0)
        return;
    CCTouch* touch = static_cast<CCTouch*>(touches->anyObject());
    const CCPoint start = touch->getStartLocation();
    const CCPoint now = touch->getLocation();
    // A drag shorter than the slide threshold waits for more movement, and tracking stays on.
    if (ccpDistance(start, now) < QuvUtils::getLowPassDistanceForSlide())
        return;
    // One touch decides once: a wrong swipe needs a new touch.
    m_Tracking = false;
    // counts sees the vector from the touch's start: a start of (100,200) and a position of
    // (160,205) give (60,5), which is a right swipe but not an up swipe.
    if (counts(now - start))
        report();
}

// Lifting or cancelling ends tracking, so a later move of the same touch decides nothing.
void BattleGuideSwipeControl::ccTouchesEnded(CCSet*, CCEvent*) { m_Tracking = false; }

void BattleGuideSwipeControl::ccTouchesCancelled(CCSet*, CCEvent*) { m_Tracking = false; }

// ---- Taps ----

void BattleGuideTapControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The menu is looked up among the members assigned while the layout was read, so this can only
    // work after loading.
    m_BlankMenu = dynamic_cast<CCMenu*>(getMember("m_BlankMenu"));
    if (!m_BlankMenu) {
        CCLog("BattleGuide: a tap overlay's layout has no menu m_BlankMenu; it cannot be tapped away");
        return;
    }
    CCMenuItemImage* item = CCMenuItemImage::create();
    // The item is placed from its corner and given a blank node of the menu's size as its image,
    // so its hit area covers the whole menu while nothing is drawn.
    item->ignoreAnchorPointForPosition(true);
    CCNode* blank = CCNode::create();
    blank->setContentSize(m_BlankMenu->getContentSize());
    item->setNormalImage(blank);
    item->setTarget(this, menu_selector(BattleGuideTapControl::onBlankMenuItem));
    m_BlankMenu->addChild(item);
}

void BattleGuideTapControl::onBlankMenuItem(CCObject*) { report(); }

// ---- The five overlays ----

BattleGuideSlideRightControl* BattleGuideSlideRightControl::create()
{
    // Each of the five overlays follows the same pattern: create serves the loader, control reads
    // the layout, and report forwards to that overlay's responder method.
    return createControl<BattleGuideSlideRightControl>();
}

BattleGuideSlideRightControl* BattleGuideSlideRightControl::control()
{
    return readControl<BattleGuideSlideRightControl, BattleGuideSlideRightControlLoader>();
}

void BattleGuideSlideRightControl::report()
{
    tell(this, m_Responder, &BattleGuideSlideRightControlResponder::onBattleGuideSlideRight);
}

BattleGuideSlideUpControl* BattleGuideSlideUpControl::create() { return createControl<BattleGuideSlideUpControl>(); }

BattleGuideSlideUpControl* BattleGuideSlideUpControl::control()
{
    return readControl<BattleGuideSlideUpControl, BattleGuideSlideUpControlLoader>();
}

void BattleGuideSlideUpControl::report()
{
    tell(this, m_Responder, &BattleGuideSlideUpControlResponder::onBattleGuideSlideUp);
}

BattleGuideEatXiangbingControl* BattleGuideEatXiangbingControl::create()
{
    return createControl<BattleGuideEatXiangbingControl>();
}

BattleGuideEatXiangbingControl* BattleGuideEatXiangbingControl::control()
{
    return readControl<BattleGuideEatXiangbingControl, BattleGuideEatXiangbingControlLoader>();
}

void BattleGuideEatXiangbingControl::report()
{
    tell(this, m_Responder, &BattleGuideEatXiangbingControlResponder::onBattleGuideEatXiangbing);
}

BattleGuideCollideControl* BattleGuideCollideControl::create() { return createControl<BattleGuideCollideControl>(); }

BattleGuideCollideControl* BattleGuideCollideControl::control()
{
    return readControl<BattleGuideCollideControl, BattleGuideCollideControlLoader>();
}

void BattleGuideCollideControl::report()
{
    tell(this, m_Responder, &BattleGuideCollideControlResponder::onBattleGuideCollide);
}

BattleGuideEatItemControl* BattleGuideEatItemControl::create() { return createControl<BattleGuideEatItemControl>(); }

BattleGuideEatItemControl* BattleGuideEatItemControl::control()
{
    return readControl<BattleGuideEatItemControl, BattleGuideEatItemControlLoader>();
}

void BattleGuideEatItemControl::report()
{
    tell(this, m_Responder, &BattleGuideEatItemControlResponder::onBattleGuideEatItem);
}
