/*
 * Builds a count bubble from its layout and keeps its background wide enough for the text. While
 * the layout is read, onAssignCCBMemberVariable binds the label. onNodeLoaded then adds a
 * nine-slice background under the label and clears its text. updateBadge turns a number into text
 * for updateBadgeString, which writes the text and resizes the background. Before loading, both
 * leave the badge untouched.
 */
#include "UI/BadgeControl.h"

#include <algorithm>
#include <string>

#include "Data/ResourceManage.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"

using namespace cc;

namespace {
const char* const kBadgeLayout = "QUV_UIControl_Badge.ccbi";
}

BadgeControl* BadgeControl::create() { return createNode<BadgeControl>(); }

BadgeControl* BadgeControl::control()
{
    return readScreenLayout<BadgeControl, BadgeControlLoader>(kBadgeLayout, "badge");
}

void BadgeControl::updateBadge(int count) { updateBadgeString(std::to_string(count).c_str()); }

void BadgeControl::updateBadgeString(const char* text)
{
    if (!m_BadgeLabel)
        return;
    // A null text shows as an empty badge.
    m_BadgeLabel->setString(text ? text : "");
    if (!m_BadgeBackground)
        return;
    CCSize size = m_BadgeBackground->getOriginalSize();
    // Only the width changes: the larger of the image's own width and the label's width plus 8
    // scaled points. At scale 1, an image 30 wide and a label 40 wide give 48, while a label 10
    // wide keeps 30.
    size.width = std::max(size.width, m_BadgeLabel->getContentSize().width + 8 * QuvUtils::getResolutionScale());
    m_BadgeBackground->setPreferredSize(size);
}

SEL_MenuHandler BadgeControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler BadgeControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool BadgeControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_BadgeLabel", node, m_BadgeLabel);
    // Every name is reported as handled, whether or not it matched the label.
    return true;
}

void BadgeControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (!m_BadgeLabel) {
        CCLogRefusal(kBadgeLayout, "has no m_BadgeLabel");
        return;
    }
    m_BadgeBackground = extension::CCScale9Sprite::createWithSpriteFrameName("QUV_UI_Message_Hint2.png");
    if (m_BadgeBackground) {
        m_BadgeBackground->setAnchorPoint(CCPoint(0.5f, 0.55f));
        // One z below the label, so the label is drawn on top of the background.
        addChild(m_BadgeBackground, m_BadgeLabel->getZOrder() - 1);
    } else {
        CCLog("BadgeControl: no frame QUV_UI_Message_Hint2.png for the badge's background");
    }
    // The badge shows nothing until the first update.
    m_BadgeLabel->setString("");
}
