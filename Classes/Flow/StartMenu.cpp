/*
 * Builds the new-player menu from its layout and runs it. Each named member is stored in a map as
 * the reader assigns it, and onNodeLoaded picks typed pointers out of that map, sets custom faces
 * on the start and hero buttons, and lays an edit box over the name placeholder. A hero tap
 * selects that item alone and shows its introduction. The random-name button shows a busy
 * indicator until the server's nickname reply comes back, and start needs both a hero and a name
 * before it signs up.
 */
#include "Flow/StartMenu.h"

#include <cstring>

#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Network/ReplyCheck.h"
#include "Player/GameDataManager.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"

using namespace cc;
using namespace cc::extension;

namespace {

const char* const kLayout = "QUV_Menu_Start.ccbi";
// Task type that networkTaskDidFinished acts on; for any other type it only hides the indicator.
const int kTaskNickname = 96;
const ccColor3B kPlaceholderColour = {233, 195, 118};

// A null item is skipped, and a face the factory does not make leaves that image as the layout set
// it.
void setFaces(CCMenuItemImage* item, CustomSpriteControlType normal, CustomSpriteControlType selected)
{
    if (!item)
        return;
    if (CCNode* face = CustomSprites::customNode(normal))
        item->setNormalImage(face);
    if (CCNode* face = CustomSprites::customNode(selected))
        item->setSelectedImage(face);
}

} // namespace

StartMenu* StartMenu::create() { return createNode<StartMenu>(); }

GameMenu* StartMenu::menu()
{
    return readScreenLayout<StartMenu, StartMenuLoader>(kLayout, "new-player menu");
}

StartMenu::~StartMenu()
{
    // The map and vector hold raw pointers without retaining them, so clearing them releases
    // nothing; the indicator from onRandomName is hidden in case no reply came.
    m_Members.clear();
    m_HeroMenuItems.clear();
    IndicatorControl::hideIndicator(this);
}

template <class T>
T* StartMenu::member(const char* name) const
{
    // Null both for a name that was never assigned and for a node of a type other than T.
    auto found = m_Members.find(name);
    return found == m_Members.end() ? nullptr : dynamic_cast<T*>(found->second);
}

SEL_MenuHandler StartMenu::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onStart:") == 0)
        return menu_selector(StartMenu::onStart);
    if (std::strcmp(name, "onMenuItem:") == 0)
        return menu_selector(StartMenu::onMenuItem);
    if (std::strcmp(name, "onRandomName:") == 0)
        return menu_selector(StartMenu::onRandomName);
    return nullptr;
}

SEL_CCControlHandler StartMenu::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool StartMenu::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Every name is stored, a repeated name keeping the last node; true is returned for other
    // targets as well.
    if (target == this)
        m_Members[name] = node;
    return true;
}

void StartMenu::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_DescriptionLabel = member<CCLabelTTF>("m_DescriptionLabel");
    m_NPCMenu = member<CCMenu>("m_NPCMenu");
    m_NamePlaceholder = member<CCNode>("m_NamePlaceholder");
    m_StartMenuItem = member<CCMenuItemImage>("m_StartMenuItem");
    m_MoushiMenuItem = member<CCMenuItemImage>("m_MoushiMenuItem");
    m_ZhanshiMenuItem = member<CCMenuItemImage>("m_ZhanshiMenuItem");
    m_GongshouMenuItem = member<CCMenuItemImage>("m_GongshouMenuItem");

    if (CCNode* face = m_StartMenuItem ? CustomSprites::customNode(kCustomSpriteButtonStartGame) : nullptr)
        m_StartMenuItem->setNormalImage(face);
    if (m_NamePlaceholder) {
        // Sized like the placeholder and anchored at its lower-left corner, the box covers it
        // exactly.
        m_EditBox = CCEditBox::create(m_NamePlaceholder->getContentSize(), CCScale9Sprite::create());
        m_EditBox->setAnchorPoint(CCPointZero);
        m_NamePlaceholder->addChild(m_EditBox);
        m_EditBox->setPlaceHolder("点击输入主公名");
        m_EditBox->setPlaceholderFontColor(kPlaceholderColour);
        // At a resolution scale of 1.5 this gives 22, the product being truncated.
        const int fontSize = static_cast<int>(15 * QuvUtils::getResolutionScale());
        m_EditBox->setPlaceholderFont("Helvetica-Bold", fontSize);
        m_EditBox->setFont("Helvetica-Bold", fontSize);
    }
    if (m_DescriptionLabel)
        m_DescriptionLabel->setString("选择英雄");
    setFaces(m_MoushiMenuItem, kCustomSpriteChooseHeroMoushiUnselected, kCustomSpriteChooseHeroMoushiSelected);
    setFaces(m_ZhanshiMenuItem, kCustomSpriteChooseHeroZhanshiUnselected, kCustomSpriteChooseHeroZhanshiSelected);
    setFaces(m_GongshouMenuItem, kCustomSpriteChooseHeroGongshouUnselected, kCustomSpriteChooseHeroGongshouSelected);
    // Order gives the hero numbers: index i holds hero i + 1, so the warrior item at index 1 sets
    // kWarrior (2).
    m_HeroMenuItems = {m_MoushiMenuItem, m_ZhanshiMenuItem, m_GongshouMenuItem};
}

void StartMenu::onMenuItem(CCObject* sender)
{
    // A sender that is none of the hero items unselects all of them and leaves m_SelectedHero as
    // it was.
    CCMenuItemImage* chosen = dynamic_cast<CCMenuItemImage*>(sender);
    for (size_t i = 0; i < m_HeroMenuItems.size(); ++i) {
        CCMenuItemImage* item = m_HeroMenuItems[i];
        if (!item)
            continue;
        if (item == chosen) {
            item->selected();
            m_SelectedHero = static_cast<int>(i) + 1;
        } else {
            item->unselected();
        }
    }
    updateSelectedHero(m_SelectedHero);
}

void StartMenu::updateSelectedHero(int index)
{
    if (!m_DescriptionLabel)
        return;
    const LuaSysConfig& config = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.m_SysConfig;
    switch (index) {
    case kStrategist:
        m_DescriptionLabel->setString(config.hero_introduce_morvessan.c_str());
        break;
    case kWarrior:
        m_DescriptionLabel->setString(config.hero_introduce_brenmoor.c_str());
        break;
    case kArcher:
        m_DescriptionLabel->setString(config.hero_introduce_castelle.c_str());
        break;
    default:
        m_DescriptionLabel->setString("请选择英雄");
        break;
    }
}

void StartMenu::onRandomName(CCObject*)
{
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getRandomDefinedNickname(this);
}

void StartMenu::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    if (task->getType() == kTaskNickname) {
        const Json::Value* reply = result->getJsonData();
        // Only an error code of 200 with a JSON body that passes the check fills the box, as both
        // placeholder and text.
        if (result->getError().code == 200 && reply && ReplyCheck(*reply, "drawn nickname").ok()) {
            const std::string nickname = QuvJson::stringOf(*reply, "nickname");
            if (m_EditBox) {
                m_EditBox->setPlaceHolder(nickname.c_str());
                m_EditBox->setText(nickname.c_str());
            }
        } else {
            // Any other outcome, a missing body included, goes to ReplyReading::tellRefusal.
            ReplyReading::tellRefusal(result);
        }
    }
    IndicatorControl::hideIndicator(this);
}

void StartMenu::onStart(CCObject*)
{
    // The vector is indexed only for 1 to 3; the item's tag is the model id signed up with, and a
    // tag of 0 counts as no hero.
    CCMenuItemImage* item = m_SelectedHero >= kStrategist && m_SelectedHero <= kArcher
                                ? m_HeroMenuItems[m_SelectedHero - 1]
                                : nullptr;
    const int heroModelId = item ? item->getTag() : 0;
    if (heroModelId == 0) {
        HintControl::showHint("请选择英雄");
        return;
    }
    // Without an edit box the name reads empty, so start stops at the name hint.
    const std::string nickname = m_EditBox ? m_EditBox->getText() : "";
    if (nickname.empty()) {
        HintControl::showHint("请输入名字");
        return;
    }
    GameLogicHandler::sharedHandler()->signUp(nickname, heroModelId);
}
