/*
 * Keeps one busy overlay on the running scene while any show is unmatched, counting shows both in
 * total and per owner pointer. The first show reads the overlay, adds it to the scene and retains
 * it in a static; control registers the circles' loader before reading. Later shows only change
 * the text and the circles. hideIndicator takes a show only from an owner that has one, and the
 * last hide removes and releases the overlay.
 */
#include "UI/IndicatorControl.h"

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/LoadingEffectControl.h"
#include "UI/UIPriorities.h"

using namespace cc;

namespace {
const char* const kIndicatorLayout = "QUV_UIControl_Indicator.ccbi";
}

int IndicatorControl::m_IndicatorCount = 0;
IndicatorControl* IndicatorControl::m_SharedIndicator = nullptr;
std::map<const void*, int> IndicatorControl::s_ShowsByOwner;

IndicatorControl* IndicatorControl::create() { return createNode<IndicatorControl>(); }

IndicatorControl* IndicatorControl::control()
{
    // Registered before reading, so the reader can build the layout's LoadingEffectControl node.
    ResourceManage::sharedResourceMange()->getDefaultLibrary()->registerCCNodeLoader(LoadingEffectControl::className(),
                                                                                     LoadingEffectControlLoader::loader());
    return readScreenLayout<IndicatorControl, IndicatorControlLoader>(kIndicatorLayout, nullptr);
}

IndicatorControl* IndicatorControl::showIndicator(const char* text, bool showEffect, const void* owner)
{
    if (m_IndicatorCount == 0 && !m_SharedIndicator) {
        IndicatorControl* overlay = control();
        if (!overlay) {
            CCLogRefusal(kIndicatorLayout, "gives no busy indicator; \"%s\" is not shown", text ? text : "");
            return nullptr;
        }
        // A layout without its parts still shows (it swallows touches), but says what
        // it lacks, as the hint and the alert do.
        if (!overlay->m_IndicatorLabel)
            CCLogRefusal(kIndicatorLayout, "has no m_IndicatorLabel; the busy indicator shows no text");
        if (!overlay->m_LoadingEffect)
            CCLogRefusal(kIndicatorLayout, "has no m_LoadingEffect; the busy indicator shows no effect");
        overlay->show();
        overlay->retain();
        m_SharedIndicator = overlay;
    }
    // Every show, not only the first, sets the text and the circles, so the latest show's text is
    // the one seen.
    if (m_SharedIndicator->m_IndicatorLabel)
        m_SharedIndicator->m_IndicatorLabel->setString(text ? text : "");
    if (m_SharedIndicator->m_LoadingEffect)
        m_SharedIndicator->m_LoadingEffect->setVisible(showEffect);
    ++m_IndicatorCount;
    ++s_ShowsByOwner[owner];
    return m_SharedIndicator;
}

void IndicatorControl::hideIndicator(const void* owner)
{
    const auto shows = s_ShowsByOwner.find(owner);
    // An owner with no shows left changes nothing, not even the total.
    if (shows == s_ShowsByOwner.end())
        return;
    if (--shows->second == 0)
        s_ShowsByOwner.erase(shows);
    --m_IndicatorCount;
    if (m_IndicatorCount > 0 || !m_SharedIndicator)
        return;
    IndicatorControl* overlay = m_SharedIndicator;
    m_SharedIndicator = nullptr;
    overlay->removeFromParent();
    overlay->release();
}

void IndicatorControl::hideAllIndicators(const void* owner)
{
    // Example: A shown twice and B once gives a total of 3; hideAllIndicators(A) brings it to 1,
    // and the overlay stays until B hides.
    while (s_ShowsByOwner.count(owner))
        hideIndicator(owner);
}

void IndicatorControl::show()
{
    if (getParent())
        return;
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(this, 0);
    else
        CCLog("IndicatorControl: no running scene to show the busy indicator in");
}

IndicatorControl::~IndicatorControl()
{
    if (m_LoadingEffect)
        m_LoadingEffect->stopAllActions();
}

bool IndicatorControl::init()
{
    if (!CCLayer::init())
        return false;
    setOverlayTouches(this, kModalTouchPriority, true);
    return true;
}

bool IndicatorControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

SEL_MenuHandler IndicatorControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler IndicatorControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool IndicatorControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        bindLayoutMember(name, "m_IndicatorLabel", node, m_IndicatorLabel) ||
            bindLayoutMember(name, "m_LoadingEffect", node, m_LoadingEffect);
    }
    // Returns true for every name, bound or not.
    return true;
}
