#include "Screens/Social/LipinDuihuanControl.h"

#include <climits>
#include <cstring>

#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "Flow/ReplyReading.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameAchievement.h"
#include "Screens/Social/LipinJiangliControl.h"
#include "Screens/Social/TypedPathText.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCEditBox;
using cc::extension::CCScale9Sprite;

namespace {

const char* const kLayout = "QUV_UIControl_LipinDuihuan.ccbi";

// A count the account keeps in an int, grown by a gift without wrapping.
int grown(long long held, unsigned long long given)
{
    const unsigned long long total = (held > 0 ? (unsigned long long)held : 0ull) + given;
    return total > (unsigned long long)INT_MAX ? INT_MAX : int(total);
}

unsigned int uint32Of(const Json::Value& object, const char* key)
{
    const uint64_t value = QuvJson::uint64Of(object, key);
    return value > 0xffffffffull ? 0xffffffffu : unsigned(value);
}

// Writes a redeemed gift into the account; the entries it gave, in order.
LipinJiangliModel applyGift(const Json::Value& reply)
{
    GameDataManager* data = ReplyReading::data();
    GameAchievement* account = ReplyReading::account();
    const Json::Value& numbers = QuvJson::member(reply, "numbers");
    account->setYuanbaoAmount(QuvJson::uint64Of(numbers, "golds"));
    account->setTongqianAmount(QuvJson::uint64Of(numbers, "coppers"));
    account->setPowerValue(uint32Of(numbers, "powers"));
    account->setPlayerLevel(QuvJson::uint64Of(numbers, "level"));
    account->m_Prestige = QuvJson::intOf(numbers, "prestige");
    account->setJJDAmount(QuvJson::uint64Of(numbers, "pills"));
    account->setYouqingdian(QuvJson::uint64Of(numbers, "friend"));
    account->setTalvekMiling(QuvJson::uint64Of(numbers, "talvek"));

    LipinJiangliModel gift;
    const Json::Value& currencies = QuvJson::member(reply, "gift_numbers");
    const struct {
        const char* key;
        LipinType type;
    } kCurrencies[] = {{"golds", kLipinIngots}, {"coppers", kLipinCopper}, {"pills", kLipinPills}};
    for (const auto& currency : kCurrencies)
        if (const uint64_t amount = QuvJson::uint64Of(currencies, currency.key))
            gift.addLinpin(currency.type, 0, amount);
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    for (const Json::Value& hero : QuvJson::arrayMember(reply, "characters")) {
        const unsigned int model = uint32Of(hero, "model");
        if (CharacterAttribute* added =
                data->addHero(QuvJson::uint64Of(hero, "uid"), model, QuvJson::intOf(hero, "level"),
                              resources->getDefaultNPCQuality(model), QuvJson::intOf(hero, "rating")))
            added->setExp(unsigned(QuvJson::uint64Of(hero, "exp") & 0xffffffffull));
        gift.addLinpin(kLipinHero, model, 1);
    }
    for (const Json::Value& soul : QuvJson::arrayMember(reply, "souls")) {
        const unsigned int model = uint32Of(soul, "model");
        const uint64_t amount = QuvJson::uint64Of(soul, "amount");
        account->setNPCSoulAmount(model, grown(account->getNPCSoulAmount(model), amount));
        gift.addLinpin(kLipinSoul, model, amount);
    }
    for (const Json::Value& item : QuvJson::arrayMember(reply, "equipments")) {
        const unsigned int model = uint32Of(item, "model");
        data->addEquip(QuvJson::uint64Of(item, "uid"), model, QuvJson::intOf(item, "level"));
        gift.addLinpin(kLipinEquip, model, 1);
    }
    for (const Json::Value& piece : QuvJson::arrayMember(reply, "pieces")) {
        const unsigned int model = uint32Of(piece, "model");
        const uint64_t amount = QuvJson::uint64Of(piece, "amount");
        account->setEquippieceAmount(model, grown(account->getEquippieceAmount(model), amount));
        gift.addLinpin(kLipinPiece, model, amount);
    }
    return gift;
}

} // namespace

LipinDuihuanControl* LipinDuihuanControl::create() { return createNode<LipinDuihuanControl>(); }

LipinDuihuanControl* LipinDuihuanControl::control()
{
    return readScreenLayout<LipinDuihuanControl, LipinDuihuanControlLoader>(kLayout, "gift code dialog");
}

LipinDuihuanControl::~LipinDuihuanControl() { IndicatorControl::hideAllIndicators(this); }

void LipinDuihuanControl::show()
{
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
}

SEL_MenuHandler LipinDuihuanControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onDuihuan:") == 0)
        return menu_selector(LipinDuihuanControl::onDuihuan);
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(LipinDuihuanControl::onClose);
    return nullptr;
}

SEL_CCControlHandler LipinDuihuanControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool LipinDuihuanControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this && name)
        m_Members.offer(name, node);
    return true;
}

void LipinDuihuanControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_EditBoxPlaceholder = m_Members.take<CCNode>("m_EditBoxPlaceholder");
    m_DuihuanMenuItem = m_Members.take<CCMenuItemImage>("m_DuihuanMenuItem");
    m_CloseMenuItem = m_Members.take<CCMenuItemImage>("m_CloseMenuItem");
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    if (m_DuihuanMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonDuihuan))
            m_DuihuanMenuItem->setNormalImage(face);
    if (m_CloseMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteCloseButton))
            m_CloseMenuItem->setNormalImage(face);
    if (m_BlankMenu) {
        CCMenuItemImage* catcher = CCMenuItemImage::create();
        CCNode* area = CCNode::create();
        area->setContentSize(m_BlankMenu->getContentSize());
        catcher->setNormalImage(area);
        catcher->ignoreAnchorPointForPosition(true);
        m_BlankMenu->addChild(catcher);
    }
    if (m_EditBoxPlaceholder) {
        m_EditBox = CCEditBox::create(m_EditBoxPlaceholder->getContentSize(), CCScale9Sprite::create());
        if (m_EditBox) {
            m_EditBoxPlaceholder->addChild(m_EditBox);
            m_EditBox->setAnchorPoint(CCPoint(0, 0));
            m_EditBox->setPlaceHolder("请输入兑换码");
            m_EditBox->setPlaceholderFontColor(ccColor3B{233, 195, 118});
            const int fontSize = int(15 * QuvUtils::getResolutionScale());
            m_EditBox->setPlaceholderFont("Helvetica-Bold", fontSize);
            m_EditBox->setFont("Helvetica-Bold", fontSize);
            if (m_BlankMenu)
                m_EditBox->setTouchPriority(m_BlankMenu->getTouchPriority() - 1);
        }
    }
}

void LipinDuihuanControl::onDuihuan(CCObject*)
{
    // A typed code goes out as one path segment, never an empty one.
    const std::string code = typedPathText(m_EditBox ? m_EditBox->getText() : "", kMaxCodeBytes);
    if (code.empty()) {
        HintControl::showHint("请输入兑换码");
        return;
    }
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->exchangeGift(this, code);
}

void LipinDuihuanControl::onClose(CCObject*)
{
    CCRefPtr<LipinDuihuanControl> hold(this);
    removeFromParent();
}

void LipinDuihuanControl::networkTaskDidFinished(NetworkTask*, NetworkTaskResult* result)
{
    CCRefPtr<LipinDuihuanControl> hold(this);
    if (ReplyReading::statusOf(result) == 200) {
        const LipinJiangliModel gift = applyGift(ReplyReading::replyOf(result));
        if (LipinJiangliControl* popup = LipinJiangliControl::control()) {
            popup->show();
            popup->updateJiangli(gift);
        }
    } else {
        const int code = result->getErrorCode();
        if (code == 3001)
            HintControl::showHint("该兑换码不存在");
        else if (code == 4023)
            HintControl::showHint("已达兑换次数上限");
        else
            HintControl::showHint(("兑换礼品错误:" + std::to_string(code)).c_str());
    }
    IndicatorControl::hideIndicator(this);
}
