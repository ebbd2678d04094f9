/*
 * Runs the gift-code dialog: the layout is read, an edit box is built inside its placeholder, and
 * the redeem button sends the typed code to the server while a loading indicator shows on this
 * node. The reply arrives in networkTaskDidFinished. A readable 200 reply is written into the
 * account by applyGift, and its entries are listed in a LipinJiangliControl popup. Any other reply
 * becomes a hint, unless tellNoAnswer returns true. The indicator is hidden after each reply, and
 * the destructor hides any indicator still left on this node.
 */
#include "Screens/Social/LipinDuihuanControl.h"

#include <climits>
#include <cstring>

#include "Flow/ReplyReading.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/CustomUITextField.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameAchievement.h"
#include "Screens/ScreenReplies.h"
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
    // A negative held count starts from zero. For example, 2147483000 held plus 1000 given makes
    // 2147484000, which is above INT_MAX (2147483647), so the result is clamped to INT_MAX instead
    // of wrapping.
    const unsigned long long total = (held > 0 ? (unsigned long long)held : 0ull) + given;
    return total > (unsigned long long)INT_MAX ? INT_MAX : int(total);
}

// Writes a redeemed gift into the account; the entries it gave, in order. Whole is false
// when a hero or item of it could not be made.
LipinJiangliModel applyGift(const screenreplies::GiftReply& reply, bool& whole)
{
    // whole starts true and is ANDed with each hero and item result, so one failed add leaves it
    // false while the remaining entries are still applied.
    whole = true;
    GameDataManager* data = ReplyReading::data();
    GameAchievement* account = ReplyReading::account();
    // The reply's totals overwrite the account balances; the *Given amounts below only fill the
    // list that is shown.
    account->setYuanbaoAmount(reply.ingots);
    account->setTongqianAmount(reply.copper);
    account->setPowerValue(reply.stamina);
    account->setPlayerLevel(reply.level);
    account->m_Prestige = reply.prestige;
    account->setJJDAmount(reply.pills);
    account->setYouqingdian(reply.friendship);
    account->setTalvekMiling(reply.talvek);

    LipinJiangliModel gift;
    // Currencies come first in the fixed order ingots, copper, pills, each only when nonzero. For
    // example, 50 ingots and 3 pills with no copper give two entries.
    const struct {
        uint64_t amount;
        LipinType type;
    } currencies[] = {{reply.ingotsGiven, kLipinIngots}, {reply.copperGiven, kLipinCopper}, {reply.pillsGiven, kLipinPills}};
    for (const auto& currency : currencies)
        if (currency.amount)
            gift.addLinpin(currency.type, 0, currency.amount);
    for (const screenreplies::Given& hero : reply.heroes) {
        // The add call is written before && whole, so it still runs after an earlier failure.
        whole = data->addGivenHero(hero.uid, hero.model, hero.level, hero.rating, hero.exp) != nullptr && whole;
        // Each hero is one entry with amount 1, and it is listed even when it could not be made.
        gift.addLinpin(kLipinHero, hero.model, 1);
    }
    for (const screenreplies::Given& soul : reply.souls) {
        // Souls, and pieces below, are added onto the count already held through grown, so the
        // stored int is clamped at INT_MAX.
        account->setNPCSoulAmount(soul.model, grown(account->getNPCSoulAmount(soul.model), soul.amount));
        gift.addLinpin(kLipinSoul, soul.model, soul.amount);
    }
    for (const screenreplies::Given& item : reply.items) {
        whole = data->addEquip(item.uid, item.model, item.level) != nullptr && whole;
        gift.addLinpin(kLipinEquip, item.model, 1);
    }
    for (const screenreplies::Given& piece : reply.pieces) {
        account->setEquippieceAmount(piece.model, grown(account->getEquippieceAmount(piece.model), piece.amount));
        gift.addLinpin(kLipinPiece, piece.model, piece.amount);
    }
    return gift;
}

} // namespace

LipinDuihuanControl* LipinDuihuanControl::create() { return createNode<LipinDuihuanControl>(); }

LipinDuihuanControl* LipinDuihuanControl::control()
{
    return readScreenLayout<LipinDuihuanControl, LipinDuihuanControlLoader>(kLayout, "gift code dialog");
}

// Removes any indicator still shown on this node, such as one left by a redeem whose reply had not
// yet come.
LipinDuihuanControl::~LipinDuihuanControl() { IndicatorControl::hideAllIndicators(this); }

void LipinDuihuanControl::show()
{
    // Nothing is added when there is no main scene.
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
}

SEL_MenuHandler LipinDuihuanControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only this dialog's own selectors resolve; other targets and unknown names get null.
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
    // Named nodes are kept in m_Members until onNodeLoaded takes them by type; returning true
    // accepts every assignment.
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
    // A button's face is swapped only when both the item and its custom node exist; otherwise the
    // face from the layout stays.
    if (m_DuihuanMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonDuihuan))
            m_DuihuanMenuItem->setNormalImage(face);
    if (m_CloseMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteCloseButton))
            m_CloseMenuItem->setNormalImage(face);
    if (m_BlankMenu) {
        // An empty menu item sized like m_BlankMenu makes the whole menu area one touch target.
        CCMenuItemImage* catcher = CCMenuItemImage::create();
        CCNode* area = CCNode::create();
        area->setContentSize(m_BlankMenu->getContentSize());
        catcher->setNormalImage(area);
        catcher->ignoreAnchorPointForPosition(true);
        m_BlankMenu->addChild(catcher);
    }
    if (m_EditBoxPlaceholder) {
        // The box takes the placeholder's size, and anchor (0,0) makes it fill the placeholder
        // from its origin.
        m_EditBox = CCEditBox::create(m_EditBoxPlaceholder->getContentSize(), CCScale9Sprite::create());
        if (m_EditBox) {
            m_EditBoxPlaceholder->addChild(m_EditBox);
            m_EditBox->setAnchorPoint(CCPoint(0, 0));
            m_EditBox->setPlaceHolder("请输入兑换码");
            m_EditBox->setPlaceholderFontColor(ccColor3B{233, 195, 118});
            // A resolution scale of 2 gives a 30-point font; int() drops fractions, so a scale of
            // 1.5 gives 22.
            const int fontSize = int(15 * QuvUtils::getResolutionScale());
            m_EditBox->setPlaceholderFont("Helvetica-Bold", fontSize);
            m_EditBox->setFont("Helvetica-Bold", fontSize);
            // Limits typing to kMaxCodeLength characters, the same limit onDuihuan checks.
            m_EditBox->getEditBoxImpl()->setMaxLength(kMaxCodeLength);
            // One lower than the blank menu's priority, so the edit box receives touches before
            // the blank menu's catcher item.
            if (m_BlankMenu)
                m_EditBox->setTouchPriority(m_BlankMenu->getTouchPriority() - 1);
        }
    }
}

void LipinDuihuanControl::onDuihuan(CCObject*)
{
    // A typed code goes out whole as one path segment, never an empty one: a code longer
    // than the box takes (set from outside the keyboard) is refused, not cut.
    const std::string typed = m_EditBox ? m_EditBox->getText() : "";
    // An empty result, including the one from a missing edit box, shows the hint and sends
    // nothing.
    const std::string code = typedPathText(typed);
    if (code.empty()) {
        HintControl::showHint("请输入兑换码");
        return;
    }
    // The length is counted in UTF-8 characters, not bytes: 32 Chinese characters pass here
    // although they take 96 bytes.
    if (extension::utf8Length(code) > size_t(kMaxCodeLength)) {
        HintControl::showHint("兑换码过长");
        return;
    }
    // The indicator is tied to this node, so the hideIndicator call at the end of the reply
    // handler and the destructor can find it.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->exchangeGift(this, code);
}

void LipinDuihuanControl::onClose(CCObject*)
{
    // hold keeps the dialog alive through removeFromParent, because the parent's release may drop
    // the last reference while this method still runs.
    CCRefPtr<LipinDuihuanControl> hold(this);
    removeFromParent();
}

void LipinDuihuanControl::networkTaskDidFinished(NetworkTask*, NetworkTaskResult* result)
{
    // hold keeps this node alive until the indicator is hidden on the last line, whatever the
    // popup or hints do to the scene.
    CCRefPtr<LipinDuihuanControl> hold(this);
    screenreplies::GiftReply reply;
    // Success needs both status 200 and a body that readGift can parse; anything else goes to the
    // error branch.
    if (ReplyReading::statusOf(result) == 200 && screenreplies::readGift(ReplyReading::replyOf(result), reply)) {
        bool whole = false;
        const LipinJiangliModel gift = applyGift(reply, whole);
        // The result is marked applied only when every hero and item was made; the popup is shown
        // either way.
        if (whole)
            result->markApplied();
        // The popup is added to the scene before it is filled. If it cannot be read, the gift is
        // still in the account but nothing is listed.
        if (LipinJiangliControl* popup = LipinJiangliControl::control()) {
            popup->show();
            popup->updateJiangli(gift);
        }
    } else if (!ReplyReading::tellNoAnswer(result)) {
        // Codes 3001 and 4023 each get a fixed hint. Otherwise, a reply the server marked done
        // shows its refusal words, and any other reply shows the code, for example 500 as the
        // prefix followed by 500.
        const int code = result->getErrorCode();
        if (code == 3001)
            HintControl::showHint("该兑换码不存在");
        else if (code == 4023)
            HintControl::showHint("已达兑换次数上限");
        else if (result->serverSaidDone())
            HintControl::showHint(ReplyReading::refusalWords(result).c_str());  // the gift may have been given
        else
            HintControl::showHint(("兑换礼品错误:" + std::to_string(code)).c_str());
    }
    // Runs on both the success and the failure path.
    IndicatorControl::hideIndicator(this);
}
