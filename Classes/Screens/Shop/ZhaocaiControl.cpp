/*
 * Shows and performs the copper draw. Entering asks the server for the terms, and a tap on the
 * draw button checks them locally and posts the draw; every reply to either task lands in
 * networkTaskDidFinished. A successful draw writes the new ingot and copper totals into the
 * account at once, then plays the coin animation, after which a hint names the copper gained.
 * m_StaleTerms ties the flow together: after a draw whose outcome is unknown, it blocks further
 * draws and blanks the labels until fresh terms arrive.
 */
#include "Screens/Shop/ZhaocaiControl.h"

#include <cstring>
#include <string>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_Zhaocai.ccbi";
// Task types as the network layer reports them; the replies to both carry the same terms result.
const int kTaskInfo = 44;
const int kTaskDraw = 45;
const int kEffectRepeats = 3;
const ccColor3B kGreyTint = {166, 166, 166};
const char* const kNoDrawsLeft = "今日招财次数已满，请明天再来！";
const char* const kNoIngots = "您的元宝不足！";
} // namespace

ZhaocaiControl* ZhaocaiControl::create() { return createNode<ZhaocaiControl>(); }

ZhaocaiControl* ZhaocaiControl::control()
{
    return readScreenLayout<ZhaocaiControl, ZhaocaiControlLoader>(kLayout, "copper draw");
}

SEL_MenuHandler ZhaocaiControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(ZhaocaiControl::onReturn);
    if (std::strcmp(name, "onZhaocai:") == 0)
        return menu_selector(ZhaocaiControl::onZhaocai);
    return nullptr;
}

SEL_CCControlHandler ZhaocaiControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ZhaocaiControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Nodes are only collected here; onNodeLoaded takes them by name once the whole layout has
    // been read.
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void ZhaocaiControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_TongqianLabel = m_Members.take<CCLabelTTF>("m_TongqianLabel");
    m_YuanbaoLabel = m_Members.take<CCLabelTTF>("m_YuanbaoLabel");
    m_ZhaocaiCountLabel = m_Members.take<CCLabelTTF>("m_ZhaocaiCountLabel");
    m_ZhaocaiMenuItem = m_Members.take<CCMenuItemImage>("m_ZhaocaiMenuItem");
    m_EffectSprite = m_Members.take<CCSprite>("m_EffectSprite");
    // The layout's button images are replaced by the custom face, with a grey-tinted copy as its
    // disabled look; when the face cannot be made, the layout's own images stay.
    if (m_ZhaocaiMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonZhaoCai)) {
            m_ZhaocaiMenuItem->setNormalImage(face);
            if (CCNode* grey = CustomSprites::renderTextureWithBlendColor(face, kGreyTint))
                m_ZhaocaiMenuItem->setDisabledImage(grey);
        }
    // The coin sprite stays hidden until a draw plays.
    if (m_EffectSprite)
        m_EffectSprite->setVisible(false);
}

void ZhaocaiControl::onEnter()
{
    CCNode::onEnter();
    // The terms are asked for on every entry, so each visit refreshes the labels and the local
    // checks.
    requestTerms();
}

void ZhaocaiControl::requestTerms()
{
    m_Indicator.show("Loading...", true);
    NetworkManager::sharedManager()->getZhaocaiInfo(this);
}

void ZhaocaiControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void ZhaocaiControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void ZhaocaiControl::onReturn(CCObject*)
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

void ZhaocaiControl::onZhaocai(CCObject*)
{
    // No draw on terms that may be the server's no more: they are asked for first.
    if (m_StaleTerms.isStale()) {
        requestTerms();
        return;
    }
    // These checks use the last terms read. For example, with m_Ingots 40 and m_Price 50, the
    // kNoIngots hint shows and nothing is sent.
    if (m_Times < 1) {
        HintControl::showHint(kNoDrawsLeft);
        return;
    }
    if (m_Ingots < m_Price) {
        HintControl::showHint(kNoIngots);
        return;
    }
    m_Indicator.show("Loading...", true);
    NetworkManager::sharedManager()->postZhaocai(this);
}

void ZhaocaiControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    const int type = task->getType();
    if (type == kTaskInfo || type == kTaskDraw) {
        const GetZhaocaiInfoResult* terms = dynamic_cast<GetZhaocaiInfoResult*>(result);
        // A failed task, or a result of another type, is handled as a failure: 423 and 403 each
        // get their own hint, and any other status gets a failure alert.
        if (result->isFailed() || !terms) {
            const int status = ReplyReading::statusOf(result);
            if (status == 423)
                HintControl::showHint(kNoDrawsLeft);
            else if (status == 403)
                HintControl::showHint(kNoIngots);
            else
                ReplyReading::alertFailure("获取招财信息失败\n", result, AlertControl::ControlTypeConfirmCancel);
            // Drawn, perhaps, for what is not known: the account is fetched again, and the
            // terms after it.
            if (type == kTaskDraw && result->mayHaveApplied()) {
                m_StaleTerms.mark();
                StaleTerms::showNotKnown({m_TongqianLabel, m_YuanbaoLabel, m_ZhaocaiCountLabel});
            }
        } else {
            const GetShopCoppersInfoResult& reply = terms->data;
            // Given while a lost draw may still land: not the terms, asked again after the record.
            if (m_StaleTerms.read())
                updateZhaocaiInfo(reply.price, reply.amount, reply.times);
            else
                StaleTerms::showNotKnown({m_TongqianLabel, m_YuanbaoLabel, m_ZhaocaiCountLabel});
            // The terms are stored even when the labels show them as not known, so the local
            // checks in onZhaocai use the newest values.
            m_Times = reply.times;
            m_Ingots = reply.silvers;
            m_Coppers = reply.coppers;
            m_Price = reply.price;
            m_Amount = reply.amount;
            // m_PendingAmount is taken from a reply only while it is 0, in practice the first
            // reply; after that, zhaocaiEffectComplete moves it on. For example, terms giving 1000
            // followed by a draw reply giving 1200: the hint after that draw names 1000, and
            // pending becomes 1200 for the next draw.
            if (m_PendingAmount == 0)
                m_PendingAmount = reply.amount;
            if (type == kTaskDraw) {
                result->markApplied();
                // The account takes the draw now: leaving during the coins loses nothing.
                GameAchievement* account = ReplyReading::account();
                account->setYuanbaoAmount(m_Ingots);
                account->setTongqianAmount(m_Coppers);
                // Scheduled with delay 0, so the animation starts on a later frame, outside this
                // network callback.
                scheduleOnce(schedule_selector(ZhaocaiControl::playZhaocaiEffect), 0);
            }
        }
    }
    // Hidden for every finished task, whatever its type or outcome.
    m_Indicator.hide();
}

void ZhaocaiControl::updateZhaocaiInfo(uint64_t price, uint64_t amount, int times)
{
    // The copper label shows the yield per draw, the ingot label the price, and the count label
    // the draws left; any missing label is skipped.
    if (m_TongqianLabel)
        m_TongqianLabel->setString(std::to_string(amount).c_str());
    if (m_YuanbaoLabel)
        m_YuanbaoLabel->setString(std::to_string(price).c_str());
    if (m_ZhaocaiCountLabel)
        m_ZhaocaiCountLabel->setString(std::to_string(times).c_str());
}

void ZhaocaiControl::playZhaocaiEffect(float)
{
    // The button stays disabled until zhaocaiEffectComplete, so no second draw can be tapped
    // during the coins.
    if (m_ZhaocaiMenuItem)
        m_ZhaocaiMenuItem->setEnabled(false);
    CCAnimation* coins = CustomActions::animationForZhaocai();
    // Without the sprite or the animation, the draw still finishes at once: the button comes back
    // and the hint shows.
    if (!m_EffectSprite || !coins) {
        zhaocaiEffectComplete();
        return;
    }
    m_EffectSprite->setVisible(true);
    // The animation plays kEffectRepeats (3) times, then the sprite hides, then
    // zhaocaiEffectComplete runs.
    m_EffectSprite->runAction(CCSequence::create(CCRepeat::create(CCAnimate::create(coins), kEffectRepeats),
                                                 CCHide::create(),
                                                 CCCallFunc::create(this, callfunc_selector(ZhaocaiControl::zhaocaiEffectComplete)),
                                                 nullptr));
}

void ZhaocaiControl::zhaocaiEffectComplete()
{
    if (m_ZhaocaiMenuItem)
        m_ZhaocaiMenuItem->setEnabled(true);
    // Names the pending amount, then takes the current yield as the amount to name after the next
    // draw.
    HintControl::showHint(("获得铜钱" + std::to_string(m_PendingAmount)).c_str());
    m_PendingAmount = m_Amount;
}
