/*
 * Builds the reward popup from its layout, fills a reward node for one kind of gift and places it
 * on the panel body, then adds the popup to the main scene. The layout reader hands named members
 * to m_Members, and onNodeLoaded takes the body and close button from it, so the show methods
 * expect loading to have finished. The layer claims every touch at kTouchPriority. Its close
 * button's menu is set one step lower, to kTouchPriority - 1, so the menu is asked first and can
 * still be pressed.
 */
#include "Screens/Equipment/JinnangRewardControl.h"

#include <cstring>
#include <string>

#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_JinnangReward.ccbi";
// The content sits at these fractions of the body's size: a 400 x 300 body puts it at (200, 162).
const float kContentX = 0.5f, kContentY = 0.54f;

void setChildText(CCNode* node, int tag, const std::string& text)
{
    // Does nothing when the node is null or the child under the tag is not a label, so a layout
    // without that label keeps its own text.
    if (CCLabelTTF* label = node ? dynamic_cast<CCLabelTTF*>(node->getChildByTag(tag)) : nullptr)
        label->setString(text.c_str());
}

// A reward node showing an amount under tag 1.
CCNode* amountNode(CustomSpriteControlType type, unsigned long long amount)
{
    CCNode* node = CustomSprites::customNode(type);
    // The amount is written in plain decimal, so 1500 shows as "1500".
    setChildText(node, 1, std::to_string(amount));
    return node;
}

} // namespace

JinnangRewardControl* JinnangRewardControl::create() { return createNode<JinnangRewardControl>(); }

JinnangRewardControl* JinnangRewardControl::control()
{
    return readScreenLayout<JinnangRewardControl, JinnangRewardControlLoader>(kLayout, "brocade bag reward");
}

bool JinnangRewardControl::init()
{
    if (!CCLayer::init())
        return false;
    // Together with ccTouchBegan returning true, one-by-one touches at this priority keep every
    // touch from reaching the nodes under the popup.
    setTouchPriority(kTouchPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

bool JinnangRewardControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

SEL_MenuHandler JinnangRewardControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only "onClose:" on this object is bound; every other name gets null.
    if (target == this && std::strcmp(name, "onClose:") == 0)
        return menu_selector(JinnangRewardControl::onClose);
    return nullptr;
}

SEL_CCControlHandler JinnangRewardControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JinnangRewardControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Reports every member as assigned, whatever the target; only names meant for this object are
    // offered.
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void JinnangRewardControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_Body = m_Members.take<CCSprite>("m_Body");
    m_CloseButtonMenuItem = m_Members.take<CCMenuItemImage>("m_CloseButtonMenuItem");
    // Without a close button, its face and its menu's priority are left as the layout made them.
    if (!m_CloseButtonMenuItem)
        return;
    if (CCNode* face = CustomSprites::customNode(kCustomSpriteCloseButton))
        m_CloseButtonMenuItem->setNormalImage(face);
    // The lower value makes the menu handle the touch before the swallowing layer does.
    if (CCMenu* menu = dynamic_cast<CCMenu*>(m_CloseButtonMenuItem->getParent()))
        menu->setTouchPriority(kTouchPriority - 1);
}

// With cleanup, the popup's actions and schedules stop as it leaves the scene.
void JinnangRewardControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void JinnangRewardControl::showContent(CCNode* node)
{
    // m_Content is set only when both the node and the body exist. The popup is still added to the
    // scene without them, as an empty panel.
    if (node && m_Body) {
        const CCSize& size = m_Body->getContentSize();
        node->setPosition(CCPoint(size.width * kContentX, size.height * kContentY));
        m_Body->addChild(node);
        m_Content = node;
    }
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
}

void JinnangRewardControl::showMoneyReward(unsigned long long coppers)
{
    showContent(amountNode(kCustomSpriteJinnangRewardTongqian, coppers));
}

void JinnangRewardControl::showJJDReward(unsigned long long pills)
{
    showContent(amountNode(kCustomSpriteJinnangRewardJJD, pills));
}

void JinnangRewardControl::showEquipment(int nodeType, unsigned int modelId, CCNode* picture)
{
    CCNode* node = CustomSprites::customNode(static_cast<CustomSpriteControlType>(nodeType));
    // When the model has no equipment data, the node keeps whatever name and description text its
    // layout gives.
    if (const EquipBase* base = ResourceManage::sharedResourceMange()->getEquipBaseDataForModel(modelId)) {
        setChildText(node, 1, base->name);
        setChildText(node, 2, base->description);
    }
    // The picture is added only when the node has a child tagged 3 and a picture exists.
    if (CCNode* holder = node ? node->getChildByTag(3) : nullptr; holder && picture)
        holder->addChild(picture);
    showContent(node);
}

void JinnangRewardControl::showEquipReward(unsigned int modelId)
{
    CardSmallControl* card = CardSmallControl::control();
    // When the small card cannot be read, a null picture is passed on and no picture is shown.
    if (card)
        CustomSprites::updateEquipSmallCard(card, int(modelId), 1, false, false, false);
    showEquipment(kCustomSpriteJinnangRewardEquip, modelId, card);
}

void JinnangRewardControl::showEquipPieceReward(unsigned int modelId)
{
    showEquipment(kCustomSpriteJinnangRewardEquipPiece, modelId, CustomSprites::equipCardAwardSprite(modelId, true));
}
