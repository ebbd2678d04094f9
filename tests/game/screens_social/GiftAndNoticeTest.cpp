// The gift-code dialog and the announcement popup through the flow's entries, over the
// loopback server: a typed code trimmed and sent as one path segment (never splitting the
// path), a gift written into the account and listed four to a row, refusals by their
// codes; the announcements laid out from the top, the version popup's change log, its
// confirm told to the flow before it goes, and no touch passing under it.
#include "SocialTestSupport.h"
#include "ReplyParts.h"
#include "CompressFixtures.h"
#include "Data/EquipAttribute.h"
#include "HostileReplies.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "host/Events.h"
#include "host/WebPage.h"
#include "platform/linux/EAGLView.h"
#include "label_nodes/CCLabelTTF.h"
#include "Flow/ReplyReading.h"
#include "Screens/Social/GonggaoControl.h"
#include "Screens/Social/LipinDuihuanControl.h"
#include "Screens/Social/LipinJiangliControl.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace socialtest;

namespace {

const char* const kGift = R"({"numbers": {"golds": 300, "coppers": 1200, "powers": 40, "level": 6, "prestige": 77,
        "pills": 4, "friend": 15, "talvek": 2},
    "gift_numbers": {"golds": 250, "coppers": 0, "pills": 0},
    "characters": [], "souls": [{"model": 11, "amount": 3}], "equipments": [], "pieces": []})";

class GiftAndNoticeTest : public SocialTest {
protected:
    LipinDuihuanControl* openDialog()
    {
        FlowScreens::open(FlowScreens::shared().showGiftCodeScreen, "LipinDuihuanControl");
        return onScene<LipinDuihuanControl>();
    }
    void redeem(LipinDuihuanControl* dialog, const char* typed)
    {
        dialog->getEditBox()->setText(typed);
        dialog->onDuihuan(nullptr);
        deliverAll();
    }
};

// The code goes out trimmed and percent-encoded as exactly one segment; blanks are refused.
TEST_F(GiftAndNoticeTest, ATypedCodeIsOneEncodedPathSegment)
{
    server->otherwise(HttpReply::json(404, error(404, 3001, "no")));
    LipinDuihuanControl* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getEditBox(), nullptr);
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {{"WELCOME2026", "DELETE gifts/WELCOME2026"},
                 {"  ../players \t", "DELETE gifts/..%2Fplayers"},
                 {"..", "DELETE gifts/%2E%2E"},
                 {"a b/c?d#e", "DELETE gifts/a%20b%2Fc%3Fd%23e"},
                 {"码%2F", "DELETE gifts/%E7%A0%81%252F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        redeem(dialog, c.typed);
        EXPECT_EQ(sent().back(), c.sent);
        EXPECT_EQ(hint(), "该兑换码不存在");
    }
    const size_t before = requestsSoFar();
    redeem(dialog, " \t ");
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
    EXPECT_EQ(hint(), "请输入兑换码");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// What the player types is what is sent: the box takes a code of up to 32 characters,
// letters or Chinese alike, whole characters only, and refuses typing past it; the request
// carries exactly what the box holds and shows. A longer code set from outside the
// keyboard is refused in words, and nothing is sent.
TEST_F(GiftAndNoticeTest, WhatTheBoxShowsIsWhatIsSent)
{
    server->otherwise(HttpReply::json(404, error(404, 3001, "no")));
    LipinDuihuanControl* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    extension::CCEditBox* box = dialog->getEditBox();
    ASSERT_NE(box, nullptr);
    const std::string forty = repeated("ABCDEFGHIJ", 4);
    const struct {
        const char* what;
        std::string typed;  // a character at a time
        std::string held;
    } cases[] = {
        {"forty letters", forty, forty.substr(0, 32)},
        {"a Chinese code", "「礼包兑换码测试中文长文本输入」", "「礼包兑换码测试中文长文本输入」"},
        {"forty Chinese characters", repeated("码", 40), repeated("码", 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectSentAsHeld(box, c.typed, c.held, [dialog] { dialog->onDuihuan(nullptr); }, "DELETE gifts/");
        EXPECT_EQ(hint(), "该兑换码不存在");
    }
    const size_t before = requestsSoFar();
    box->setText(forty.substr(0, 33).c_str());
    dialog->onDuihuan(nullptr);
    deliverAll();
    EXPECT_EQ(sentSince(before), std::vector<std::string>());
    EXPECT_EQ(hint(), "兑换码过长");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// One tap on 兑换 while the code is still being typed ends the typing and redeems, once:
// the finger comes in through the platform view, as the player's does.
TEST_F(GiftAndNoticeTest, OneTapOnRedeemWhileTypingEndsTheTypingAndRedeemsOnce)
{
    server->otherwise(HttpReply::json(404, error(404, 3001, "no")));
    LipinDuihuanControl* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    extension::CCEditBox* box = dialog->getEditBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(dialog->getDuihuanMenuItem(), nullptr);
    EAGLView* surface = EAGLView::sharedEGLView();
    host::Events& events = host::Events::shared();
    events.reset();
    events.setWindow(&testsupport::glWindow());
    events.setHandler(surface);
    struct Unhook {
        ~Unhook() { host::Events::shared().setHandler(nullptr); }
    } unhook;
    box->touchDownAction(nullptr, 0);
    events.pump();  // the keyboard's notices
    ASSERT_TRUE(surface->isKeyboardShown());
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("WELCOME2026", 11);

    // The item's middle in window pixels.
    CCMenuItem* redeem = dialog->getDuihuanMenuItem();
    const CCSize& size = redeem->getContentSize();
    const CCPoint at = redeem->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const CCRect& port = view->getViewPortRect();
    const host::Touch finger{1, at.x * view->getScaleX() + port.origin.x,
                             (view->getDesignResolutionSize().height - at.y) * view->getScaleY() + port.origin.y};
    const size_t before = requestsSoFar();
    surface->touches(host::TouchPhase::Began, {finger});
    surface->touches(host::TouchPhase::Ended, {finger});
    deliverAll();
    EXPECT_FALSE(box->getEditBoxImpl()->isEditing());
    EXPECT_EQ(sentSince(before), std::vector<std::string>({"DELETE gifts/WELCOME2026"}));
    events.pump();
    EXPECT_FALSE(surface->isKeyboardShown());
}

// A gift of ingots and souls: the totals replaced, the souls added to what the player had,
// the contents listed (ingots with 250, the soul card with its mark and 3) and drawn.
TEST_F(GiftAndNoticeTest, AGiftIsWrittenAndListed)
{
    account()->setNPCSoulAmount(kHeroA, 2);
    reply("DELETE", "gifts/WELCOME2026", HttpReply::json(200, kGift));
    LipinDuihuanControl* dialog = openDialog();
    redeem(dialog, "WELCOME2026");
    EXPECT_EQ(account()->m_YuanbaoAmount, 300u);
    EXPECT_EQ(account()->m_PowerValue, 40u);
    EXPECT_EQ(account()->m_Prestige, 77);
    EXPECT_EQ(account()->getNPCSoulAmount(kHeroA), 5);
    LipinJiangliControl* popup = onScene<LipinJiangliControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(onScene<LipinDuihuanControl>(), nullptr) << "the dialog stays for another code";
    CCNode* content = popup->getScrollView()->getContainer();
    ASSERT_EQ(content->getChildrenCount(), 2u);
    CCNode* ingots = static_cast<CCNode*>(content->getChildren()->objectAtIndex(0));
    CCNode* souls = static_cast<CCNode*>(content->getChildren()->objectAtIndex(1));
    EXPECT_EQ(dynamic_cast<CCLabelTTF*>(ingots->getChildByTag(2))->getString(), std::string("元宝"));
    EXPECT_EQ(dynamic_cast<CCLabelTTF*>(ingots->getChildByTag(3))->getString(), std::string("250"));
    EXPECT_EQ(dynamic_cast<CCLabelTTF*>(souls->getChildByTag(2))->getString(), std::string("Archer"));
    EXPECT_EQ(dynamic_cast<CCLabelTTF*>(souls->getChildByTag(3))->getString(), std::string("3"));
    const float w = popup->getContainer()->getContentSize().width;
    EXPECT_FLOAT_EQ(souls->getPositionX(), 1.125f * w / 4);
    CardSmallControl* card = dynamic_cast<CardSmallControl*>(
        static_cast<CCNode*>(souls->getChildByTag(1)->getChildren()->objectAtIndex(0)));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(drawnWithin(worldBox(souls->getChildByTag(1)), uitest::kRed)) << "the hero's pose on the soul card";
    // Each picture stands in the middle of its place, over its name, inside the list: the
    // ingots' picture drawn about its middle, the card from its corner.
    const CCRect list = worldBox(popup->getScrollView());
    for (CCNode* cell : {ingots, souls}) {
        CCNode* holder = cell->getChildByTag(1);
        ASSERT_GT(holder->getChildrenCount(), 0u);
        CCNode* picture = static_cast<CCNode*>(holder->getChildren()->objectAtIndex(0));
        const CCRect box = CCRectApplyAffineTransform(picture->boundingBox(), holder->nodeToWorldTransform());
        const CCRect room = worldBox(holder);
        EXPECT_NEAR(box.getMinX() + box.size.width / 2, room.getMinX() + room.size.width / 2, 0.5f);
        EXPECT_NEAR(box.getMinY() + box.size.height / 2, room.getMinY() + room.size.height / 2, 0.5f);
        EXPECT_NEAR(box.getMinX() + box.size.width / 2, cell->getChildByTag(2)->convertToWorldSpace(CCPointZero).x +
                                                            cell->getChildByTag(2)->getContentSize().width / 2, 1)
            << "not over its name";
        EXPECT_GT(box.getMinX(), list.getMinX()) << "at the list's edge";
    }
    popup->onConfirm(nullptr);
    EXPECT_EQ(onScene<LipinJiangliControl>(), nullptr);
}

// An item a gift gives keeps its level whole, as the player record keeps it.
TEST_F(GiftAndNoticeTest, AGivenItemKeepsItsLevelPastAnInt)
{
    reply("DELETE", "gifts/BLADE",
          HttpReply::json(200, R"({"numbers": {"golds": 300, "coppers": 1200, "powers": 40, "level": 6, "prestige": 77,
        "pills": 4, "friend": 15, "talvek": 2}, "gift_numbers": {"golds": 0, "coppers": 0, "pills": 0},
        "characters": [], "souls": [], "equipments": [{"uid": 31, "model": 501, "level": 3000000000}], "pieces": []})"));
    redeem(openDialog(), "BLADE");
    ASSERT_NE(account()->getEquip(31), nullptr);
    EXPECT_EQ(account()->getEquip(31)->m_Level, 3000000000u);
}

// Four entries fill one row and cannot be dragged; a fifth starts a second row on the left.
TEST_F(GiftAndNoticeTest, EntriesGoFourToARow)
{
    const struct {
        int entries;
        bool scrolls;
    } cases[] = {{4, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        LipinJiangliControl* popup = LipinJiangliControl::control();
        ASSERT_NE(popup, nullptr);
        popup->show();
        LipinJiangliModel model;
        for (int i = 0; i < c.entries; ++i)
            model.addLinpin(kLipinCopper, 0, 100 + i);
        popup->updateJiangli(model);
        cc::extension::CCScrollView* view = popup->getScrollView();
        const CCSize size = popup->getContainer()->getContentSize();
        EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().height, size.height * (c.entries / 4 + 1));
        EXPECT_EQ(view->isTouchEnabled(), c.scrolls);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, size.height - view->getContainer()->getContentSize().height);
        CCNode* last = static_cast<CCNode*>(view->getContainer()->getChildren()->lastObject());
        EXPECT_FLOAT_EQ(last->getPositionX(), (float((c.entries - 1) % 4) + 0.125f) * size.width / 4);
        EXPECT_FLOAT_EQ(last->getPositionY(), float(c.entries / 4 - (c.entries - 1) / 4) * size.height);
        popup->removeFromParent();
    }
}

// Refusals by the server's code; the dialog keeps the code typed and the account stays.
TEST_F(GiftAndNoticeTest, RefusalsAreToldByTheirCodes)
{
    reply("DELETE", "gifts/OLD", HttpReply::json(403, error(403, 4023, "used")));
    reply("DELETE", "gifts/ODD", HttpReply::json(500, error(500, 4999, "odd")));
    LipinDuihuanControl* dialog = openDialog();
    redeem(dialog, "OLD");
    EXPECT_EQ(hint(), "已达兑换次数上限");
    redeem(dialog, "ODD");
    EXPECT_EQ(hint(), "兑换礼品错误:4999");
    EXPECT_EQ(std::string(dialog->getEditBox()->getText()), "ODD");
    EXPECT_EQ(onScene<LipinJiangliControl>(), nullptr);
    dialog->onClose(nullptr);
    EXPECT_EQ(onScene<LipinDuihuanControl>(), nullptr);
}

// A gift the client cannot read whole is refused with the usual message: no contents popup,
// and every total and list of the account stays as it was, however large the reply.
TEST_F(GiftAndNoticeTest, AGiftThatCannotBeReadChangesNothing)
{
    const std::string numbers = R"("numbers": {"golds": 300, "coppers": 1200, "powers": 40, "level": 6,
        "prestige": 77, "pills": 4, "friend": 15, "talvek": 2})";
    // Compact entries: 600,000 of them stay within the transport's 16 MB.
    const auto heroes = [](size_t count) {
        return hostile::list(count, [](size_t i) { return "{\"uid\":" + std::to_string(100 + i % 900) + ",\"model\":11}"; });
    };
    const auto items = [](size_t count) {
        return hostile::list(count, [](size_t i) { return "{\"uid\":" + std::to_string(100 + i % 900) + ",\"model\":501}"; });
    };
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"truncated", hostile::truncated(kGift)},
        {"nested past the reader's depth", hostile::nestedPastDepth()},
        {"totals missing", R"({"numbers": {"golds": 300}, "characters": []})"},
        {"numbers missing", R"({"characters": []})"},
        {"a total of the wrong kind",
         R"({"numbers": {"golds": "300", "coppers": 1, "powers": 1, "level": 1, "prestige": 1, "pills": 1,
             "friend": 1, "talvek": 1}})"},
        {"heroes of the wrong kind", "{" + numbers + R"(, "characters": {"uid": 1, "model": 11}})"},
        {"a hero without its uid", "{" + numbers + R"(, "characters": [{"model": 11}]})"},
        {"more heroes than a gift brings", "{" + numbers + ", \"characters\": " + heroes(ReplyCaps::kGiven + 1) + "}"},
        {"600,000 heroes", "{" + numbers + ", \"characters\": " + heroes(600000) + "}"},
        {"200,000 items", "{" + numbers + ", \"equipments\": " + items(200000) + "}"},
        // What the player data would refuse, and new heroes and items of uids the account
        // cannot take.
        {"a level past an int",
         R"({"numbers": {"golds": 300, "coppers": 1200, "powers": 40, "level": 4294967296, "prestige": 77, "pills": 4,
             "friend": 15, "talvek": 2}})"},
        {"a soul of a negative model", "{" + numbers + R"(, "souls": [{"model": -1, "amount": 3}]})"},
        {"a hero of a negative experience", "{" + numbers + R"(, "characters": [{"uid": 5, "model": 11, "exp": -1}]})"},
        {"a hero the account holds", "{" + numbers + R"(, "characters": [{"uid": 1, "model": 11}]})"},
        {"a hero of uid 0", "{" + numbers + R"(, "characters": [{"uid": 0, "model": 11}]})"},
        {"two heroes of one uid", "{" + numbers + R"(, "characters": [{"uid": 5, "model": 11}, {"uid": 5, "model": 12}]})"},
        {"an item the account holds", "{" + numbers + R"(, "equipments": [{"uid": 2, "model": 501}]})"},
    };
    account()->setYuanbaoAmount(7);
    account()->setTongqianAmount(8);
    account()->setPowerValue(9);
    account()->setPlayerLevel(5);
    ASSERT_NE(data()->addHero(1, kHeroA, 1, 1, 0), nullptr);
    ASSERT_NE(data()->addEquip(2, kSword, 1), nullptr);
    account()->setNPCSoulAmount(kHeroB, 3);
    LipinDuihuanControl* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(NetworkManager::getErrorHandler(), flow()) << "the flow hears every task end";
    for (const auto& c : cases)
        reply("DELETE", "gifts/CODE", HttpReply::json(200, c.body));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = loggedLines();
        redeem(dialog, "CODE");
        // Given, perhaps: said so, and what the server holds is fetched.
        EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        deliverAll();
        EXPECT_EQ(lastRequest("GET", "players").method, "GET");
        dismissAlerts();
        EXPECT_EQ(onScene<LipinJiangliControl>(), nullptr);
        EXPECT_EQ(account()->m_YuanbaoAmount, 7u);
        EXPECT_EQ(account()->m_TongqianAmount, 8u);
        EXPECT_EQ(account()->m_PowerValue, 9u);
        EXPECT_EQ(account()->m_PlayerLevel, 5u);
        EXPECT_EQ(account()->m_Heroes.size(), 1u);
        EXPECT_EQ(account()->m_Equips.size(), 1u);
        EXPECT_EQ(account()->getNPCSoulAmount(kHeroB), 3);
        EXPECT_LE(loggedLines() - before, 10) << "a refusal is a line or two, not one for each entry";
    }
}

// Every part a gift's reply carries is needed, down to each field of a hero, soul, item or
// piece it gives: a reply without one cannot be read. Nothing of it is taken, the player
// reads so, and the record is fetched again at once. A hero whose model the tables lack is
// taken with the rest but leaves the gift to the record fetched again.
TEST_F(GiftAndNoticeTest, AGiftNotTakenWholeIsLeftToTheRecordFetchedAgain)
{
    const std::string whole = R"({"numbers": {"golds": 300, "coppers": 1200, "powers": 40, "level": 6, "prestige": 77,
        "pills": 4, "friend": 15, "talvek": 2}, "gift_numbers": {"golds": 250, "coppers": 10, "pills": 1},
        "characters": [{"uid": 5, "model": 11, "exp": 0, "level": 1, "rating": 0}], "souls": [{"model": 11, "amount": 3}],
        "equipments": [{"uid": 6, "model": 501, "level": 2}], "pieces": [{"model": 501, "amount": 4}]})";
    std::vector<replyparts::Without> cases = replyparts::eachPartMissing(whole);
    ASSERT_EQ(cases.size(), 29u);
    cases.push_back({"a hero of a model the tables lack",
                     R"({"numbers": {"golds": 300, "coppers": 1200, "powers": 40, "level": 6, "prestige": 77, "pills": 4,
        "friend": 15, "talvek": 2}, "gift_numbers": {"golds": 0, "coppers": 0, "pills": 0},
        "characters": [{"uid": 5, "model": 999, "exp": 0, "level": 1, "rating": 0}], "souls": [], "equipments": [],
        "pieces": []})"});
    account()->setYuanbaoAmount(7);
    LipinDuihuanControl* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        const bool unknownModel = c.part == "a hero of a model the tables lack";
        freshServer();
        HintControl::hideHint();
        reply("DELETE", "gifts/CODE", HttpReply::json(200, c.body));
        redeem(dialog, "CODE");
        EXPECT_EQ(hint(), unknownModel ? "" : ReplyReading::kUnreadableWords);
        EXPECT_EQ(account()->m_YuanbaoAmount, unknownModel ? 300u : 7u);
        EXPECT_TRUE(account()->m_Heroes.empty());
        EXPECT_TRUE(account()->m_Equips.empty());
        EXPECT_EQ(account()->getNPCSoulAmount(kHeroA), 0);
        EXPECT_EQ(account()->getEquippieceAmount(kSword), 0);
        EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), 1u);
        dismissAlerts();
        if (LipinJiangliControl* popup = onScene<LipinJiangliControl>())
            popup->onConfirm(nullptr);
    }
}

// Announcements from the server fill the popup from its top; a list shorter than the view
// takes the view's height, a long one scrolls and opens on its first entry.
TEST_F(GiftAndNoticeTest, TheAnnouncementsListLaysOutFromTheTop)
{
    const std::string shortList = R"({"announcements": [{"title": "欢迎", "content": ")" +
                                  fixtures::base64("你好") + R"("}]})";
    std::string longList = R"({"announcements": [)";
    for (int i = 0; i < 8; ++i)
        longList += std::string(i ? "," : "") + R"({"title": "T)" + std::to_string(i) + R"(", "content": ")" +
                    fixtures::base64(std::string(300, 'x')) + "\"}";
    longList += "]}";
    reply("GET", "system/announcements", HttpReply::json(200, shortList));
    reply("GET", "system/announcements", HttpReply::json(200, longList));
    flow()->loadServerGonggao(true);
    deliverAll();
    GonggaoControl* popup = onScene<GonggaoControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), 10);
    const float viewHeight = popup->getBody()->getContentSize().height;
    CCNode* container = popup->getScrollView()->getContainer();
    EXPECT_FLOAT_EQ(container->getContentSize().height, viewHeight);
    ASSERT_EQ(container->getChildrenCount(), 2u);  // the plain text's label, then the body
    GonggaoBodyControl* body = dynamic_cast<GonggaoBodyControl*>(container->getChildren()->objectAtIndex(1));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getTitleLabel()->getString(), std::string("欢迎"));
    EXPECT_EQ(body->getContentLabel()->getString(), std::string("你好"));
    EXPECT_FLOAT_EQ(body->getTitleContainer()->getPositionY(), body->getContentSize().height);
    const float labelHeight = popup->getTextLabel()->getContentSize().height;
    EXPECT_FLOAT_EQ(body->getPositionY(), viewHeight - labelHeight);
    const CCRect titleBox = worldBox(body->getTitleLabel());
    const std::vector<Pixel> withTitle = pixelsWithin(titleBox);
    body->getTitleLabel()->setVisible(false);
    EXPECT_NE(pixelsWithin(titleBox), withTitle) << "the title's text is drawn";
    body->getTitleLabel()->setVisible(true);
    popup->onConfirm(nullptr);
    EXPECT_EQ(onScene<GonggaoControl>(), nullptr);

    flow()->loadServerGonggao(true);
    deliverAll();
    popup = onScene<GonggaoControl>();
    ASSERT_NE(popup, nullptr);
    container = popup->getScrollView()->getContainer();
    const float total = container->getContentSize().height;
    EXPECT_GT(total, viewHeight);
    EXPECT_FLOAT_EQ(popup->getScrollView()->getContentOffset().y, -(total - viewHeight));
}

// A version no longer served: the change log in the popup, its confirm told to the flow
// (which opens only the https page) before it goes; touches on it reach nothing below.
TEST_F(GiftAndNoticeTest, TheVersionPopupShowsItsChangeLog)
{
    std::vector<std::string> pages;
    host::setWebPageOpener([&](const std::string& url) {
        pages.push_back(url);
        return true;
    });
    Taps below;
    tappableItem(SceneManager::sharedManager()->getMainScene(), "colour1.png", 320, 120, &below);
    reply("GET", "players", HttpReply::json(410, R"({"link": "https://example.org/new", "changelog": ["a", "b"]})"));
    flow()->downloadGameAchievement();
    deliverAll();
    GonggaoControl* popup = onScene<GonggaoControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), 300);
    EXPECT_EQ(popup->getTextLabel()->getString(), std::string("新版本更新:\n1. a\n2. b\n"));
    const CCSize text = popup->getTextLabel()->getContentSize();
    EXPECT_FLOAT_EQ(popup->getScrollView()->getContainer()->getContentSize().height, text.height);
    EXPECT_FLOAT_EQ(popup->getTextLabel()->getPositionY(), text.height);
    EXPECT_FLOAT_EQ(popup->getScrollView()->getContentOffset().y,
                    popup->getScrollView()->getViewSize().height - text.height);
    tap(320, 120);
    EXPECT_EQ(below.count, 0);
    EXPECT_NE(onScene<GonggaoControl>(), nullptr);
    popup->onConfirm(nullptr);
    EXPECT_EQ(pages, std::vector<std::string>{"https://example.org/new"});
    EXPECT_EQ(onScene<GonggaoControl>(), nullptr);
    host::setWebPageOpener(nullptr);
}

// The announcements a popup lays out are capped, each a body layout of its own; a reply too
// large to be read is refused with the usual hint and opens nothing.
TEST_F(GiftAndNoticeTest, AnnouncementsAreCapped)
{
    const auto announcements = [](size_t count) {
        return "{\"announcements\": " +
               hostile::list(count, [](size_t i) { return "{\"title\": \"T" + std::to_string(i) + "\", \"content\": \"\"}"; }) +
               "}";
    };
    reply("GET", "system/announcements", HttpReply::json(200, announcements(100000)));
    reply("GET", "system/announcements", HttpReply::json(200, announcements(ReplyCaps::kAnnouncements + 50)));
    flow()->loadServerGonggao(true);
    deliverAll();
    EXPECT_EQ(onScene<GonggaoControl>(), nullptr);
    EXPECT_EQ(hint(), "获取公告失败200:0");

    const int before = timesLogged("holds 150 entries; the first 100 are taken");
    flow()->loadServerGonggao(true);
    deliverAll();
    GonggaoControl* popup = onScene<GonggaoControl>();
    ASSERT_NE(popup, nullptr);
    // The plain text's label, then one body for each announcement taken.
    EXPECT_EQ(popup->getScrollView()->getContainer()->getChildrenCount(), 1 + ReplyCaps::kAnnouncements);
    EXPECT_EQ(timesLogged("holds 150 entries; the first 100 are taken") - before, 1);
}

} // namespace
