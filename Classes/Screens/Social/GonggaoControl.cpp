/*
 * Builds the announcement popup and the announcement bodies shown inside it, both read from
 * layouts. When the popup's layout loads, it gives the confirm button its face, fills the blank
 * menu with an invisible item the size of the menu, and builds a vertical scroll view the size of
 * m_GonggaoBody holding a wrapping text label. updateGonggao shows one plain text in that label,
 * and updateGonggaoList stacks one GonggaoBodyControl per entry from the top down. onConfirm tells
 * the responder and then removes the popup.
 */
#include "Screens/Social/GonggaoControl.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCScrollView;

namespace {
const char* const kLayout = "QUV_UIControl_Gonggao.ccbi";
const char* const kBodyLayout = "QUV_UIControl_GonggaoBody.ccbi";
}

// ---- One announcement ----

GonggaoBodyControl* GonggaoBodyControl::create() { return createNode<GonggaoBodyControl>(); }

GonggaoBodyControl* GonggaoBodyControl::control()
{
    return readScreenLayout<GonggaoBodyControl, GonggaoBodyControlLoader>(kBodyLayout, "announcement body");
}

SEL_MenuHandler GonggaoBodyControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }
SEL_CCControlHandler GonggaoBodyControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GonggaoBodyControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Only nodes aimed at this control are kept, for onNodeLoaded to take by name; true reports
    // every assignment as handled.
    if (target == this && name)
        m_Members.offer(name, node);
    return true;
}

void GonggaoBodyControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Each member can be null if the layout lacks it, and every later use checks for that.
    m_TitleContainer = m_Members.take<CCNode>("m_TitleContainer");
    m_TitleLabel = m_Members.take<CCLabelTTF>("m_TitleLabel");
    m_ContentLabel = m_Members.take<CCLabelTTF>("m_ContentLabel");
    if (m_ContentLabel)
        m_Gap = getContentSize().height - m_ContentLabel->getPositionY();
}

void GonggaoBodyControl::updateGonggao(const char* title, const char* content)
{
    const float width = getContentSize().width;
    if (m_TitleLabel)
        m_TitleLabel->setString(title ? title : "");
    float contentHeight = 0;
    if (m_ContentLabel) {
        // A width with height 0 lets the label wrap to any height; the measured height plus 20
        // scaled points is then fixed, so text 120 high at scale 2 gives 160.
        m_ContentLabel->setDimensions(CCSize(width, 0));
        m_ContentLabel->setString(content ? content : "");
        contentHeight = m_ContentLabel->getContentSize().height + 20 * QuvUtils::getResolutionScale();
        m_ContentLabel->setDimensions(CCSize(width, contentHeight));
    }
    const float titleHeight = m_TitleLabel ? m_TitleLabel->getContentSize().height : 0;
    // With a gap of 40, a title 30 high and content 160 high, the body is 230 high, the title
    // container sits at y 230 and the content label at y 190.
    const float height = m_Gap + titleHeight + contentHeight;
    setContentSize(CCSize(width, height));
    if (m_TitleContainer)
        m_TitleContainer->setPositionY(height);
    if (m_ContentLabel)
        m_ContentLabel->setPositionY(height - m_Gap);
}

// ---- The popup ----

GonggaoControl* GonggaoControl::create() { return createNode<GonggaoControl>(); }

GonggaoControl* GonggaoControl::control()
{
    // Registers the body loader before any read; updateGonggaoList reads body layouts through
    // GonggaoBodyControl::control.
    registerLayoutClass<GonggaoBodyControl, GonggaoBodyControlLoader>();
    return readScreenLayout<GonggaoControl, GonggaoControlLoader>(kLayout, "announcement popup");
}

void GonggaoControl::show()
{
    // Drawn at z order 10; with no main scene the popup is not attached at all.
    if (CCScene* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this, 10);
}

SEL_MenuHandler GonggaoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only "onConfirm:" aimed at this control resolves to a handler.
    return target == this && std::strcmp(name, "onConfirm:") == 0 ? menu_selector(GonggaoControl::onConfirm) : nullptr;
}

SEL_CCControlHandler GonggaoControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GonggaoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this && name)
        m_Members.offer(name, node);
    return true;
}

void GonggaoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    m_GonggaoBody = m_Members.take<CCNode>("m_GonggaoBody");
    m_ConfirmMenuItem = m_Members.take<CCMenuItemImage>("m_ConfirmMenuItem");
    if (m_ConfirmMenuItem) {
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
            m_ConfirmMenuItem->setNormalImage(face);
        // Lower numbers are served first by the cocos2d touch dispatcher, so the confirm menu, the
        // blank menu and the scroll view share -138 and get touches ahead of menus at the default
        // priority.
        if (CCMenu* menu = dynamic_cast<CCMenu*>(m_ConfirmMenuItem->getParent()))
            menu->setTouchPriority(kTouchPriority);
    }
    if (m_BlankMenu) {
        // An item whose normal image is an empty node the size of the blank menu, placed from its
        // corner, makes the whole blank area hit an item that has no callback.
        CCMenuItemImage* catcher = CCMenuItemImage::create();
        CCNode* area = CCNode::create();
        area->setContentSize(m_BlankMenu->getContentSize());
        catcher->setNormalImage(area);
        catcher->ignoreAnchorPointForPosition(true);
        m_BlankMenu->addChild(catcher);
        m_BlankMenu->setTouchPriority(kTouchPriority);
    }
    if (!m_GonggaoBody)
        return;
    const CCSize body = m_GonggaoBody->getContentSize();
    // The scroll view matches the body's size and is centred in it.
    m_ScrollView = CCScrollView::create(body, nullptr);
    if (!m_ScrollView)
        return;
    m_ScrollView->setDirection(extension::kCCScrollViewDirectionVertical);
    m_ScrollView->ignoreAnchorPointForPosition(false);
    m_ScrollView->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_ScrollView->setPosition(CCPoint(body.width * 0.5f, body.height * 0.5f));
    m_ScrollView->setTouchPriority(kTouchPriority);
    m_GonggaoBody->addChild(m_ScrollView);
    // The font size scales with the screen; a fixed width with height 0 makes the text wrap, and
    // the top-centre anchor lets it hang from the top of the container.
    m_TextLabel = CCLabelTTF::create("", "Helvetica-Bold", 14 * QuvUtils::getResolutionScale());
    if (m_TextLabel) {
        m_TextLabel->setHorizontalAlignment(kCCTextAlignmentLeft);
        m_TextLabel->setDimensions(CCSize(body.width, 0));
        m_TextLabel->setAnchorPoint(CCPoint(0.5f, 1));
        m_ScrollView->getContainer()->addChild(m_TextLabel);
    }
    // Starts with empty text so the container and the offset are set up before any content
    // arrives.
    updateGonggao("");
}

void GonggaoControl::updateGonggao(const char* text)
{
    if (!m_ScrollView || !m_TextLabel)
        return;
    m_TextLabel->setString(text ? text : "");
    CCNode* container = m_ScrollView->getContainer();
    container->setContentSize(m_TextLabel->getContentSize());
    const CCSize size = container->getContentSize();
    m_TextLabel->setPosition(CCPoint(size.width * 0.5f, size.height));
    // An offset of view height less text height puts the top of the text at the top of the view: a
    // view 300 high and text 500 high give -200.
    m_ScrollView->setContentOffset(CCPoint(0, m_ScrollView->getViewSize().height - size.height), false);
}

void GonggaoControl::updateGonggaoList(const GonggaoControlModel& model)
{
    // The entries are stored even when there is no view to show them in.
    m_Entries = model.entries;
    if (!m_ScrollView || !m_GonggaoBody)
        return;
    CCNode* container = m_ScrollView->getContainer();
    const CCSize body = m_GonggaoBody->getContentSize();
    float total = 0;
    // Each entry gets a freshly read body, and an entry whose layout cannot be read is skipped;
    // earlier children of the container are not removed first.
    for (const auto& entry : m_Entries) {
        GonggaoBodyControl* announcement = GonggaoBodyControl::control();
        if (!announcement)
            continue;
        announcement->updateGonggao(entry.first.c_str(), entry.second.c_str());
        container->addChild(announcement);
        total += announcement->getContentSize().height;
    }
    // The height never drops below the body's, so a short list still starts at the top.
    if (total < body.height)
        total = body.height;
    container->setContentSize(CCSize(body.width, total));
    float y = total;
    CCArray* children = container->getChildren();
    // Every child of the container is placed down from the top, in child order: heights 120 and 80
    // in a total of 400 put the children at y 400 and y 280.
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        child->setPosition(CCPoint(body.width * 0.5f, y));
        y -= child->getContentSize().height;
    }
    // Shows the top of the list: a total of 500 in a body 300 high gives an offset of -200.
    m_ScrollView->setContentOffset(CCPoint(0, -(total - body.height)), false);
}

void GonggaoControl::onConfirm(CCObject*)
{
    // Keeps the popup alive through the responder call and removeFromParent, either of which may
    // release the last other reference.
    CCRefPtr<GonggaoControl> hold(this);
    if (m_Responder)
        m_Responder->onGonggaoConfirm(this);
    removeFromParent();
}
