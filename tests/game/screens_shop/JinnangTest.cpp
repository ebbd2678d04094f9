// The brocade bag shop: prices by currency, an opening followed by the price refresh, the
// reward written into the account when the reply comes and shown after the opening effect.

#include "ShopTestSupport.h"

#include "ReplyParts.h"

#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Flow/ReplyReading.h"
#include "Screens/Equipment/JinnangControl.h"
#include "Screens/Equipment/JinnangRewardControl.h"
#include "Data/EquipAttribute.h"
#include "UI/CardSmallControl.h"

namespace shoptest {
namespace {

const char* const kPrices = R"({"boxs": [{"type": "normal", "price": {"amount": 3, "money": "talvek"}},
                                        {"type": "advanced", "price": {"amount": 100, "money": "gold"}},
                                        {"type": "golden", "price": {"amount": 1, "money": "gold"}}]})";

std::string bagReply(const std::string& box)
{
    return R"({"numbers": {"golds": 40, "coppers": 1234, "talvek": 2, "pills": 9}, "box": )" + box + "}";
}

std::string text(cc::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

// The text of a label child of the reward node.
std::string part(JinnangRewardControl* popup, int tag)
{
    cc::CCNode* content = popup ? popup->getContent() : nullptr;
    cc::CCLabelTTF* label = content ? dynamic_cast<cc::CCLabelTTF*>(content->getChildByTag(tag)) : nullptr;
    return text(label);
}

class JinnangTest : public ShopTest {
protected:
    JinnangControl* openShop(const std::vector<std::string>& prices = {kPrices})
    {
        for (const std::string& each : prices)
            reply("GET", "shop/boxs", HttpReply::json(200, each));
        JinnangControl* shop = JinnangControl::control();
        EXPECT_NE(shop, nullptr);
        if (!shop)
            return nullptr;
        shop->setPosition(cc::CCPoint(320, 480));
        SceneManager::sharedManager()->getMainScene()->addChild(shop);
        deliverAll();
        return shop;
    }
    // The bag of the kind opened by its button, the replies delivered and the effect played.
    void openBag(JinnangControl* shop, bool advanced)
    {
        shop->onMenuItem(advanced ? shop->getOpenSeniorMenuItem() : shop->getOpenNormalMenuItem());
        deliverAll();
    }
    static constexpr float kOpening = 2 * 0.2f;
};

TEST_F(JinnangTest, PricesShowTheirCurrencyAndTheAmount)
{
    account()->m_TalvekMiling = 55;
    JinnangControl* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    // A bag priced in talvek orders shows the orders the player holds, not its price.
    EXPECT_EQ(text(shop->getNormalPriceLabel()), "55");
    EXPECT_TRUE(shop->getNormalCostIcon()->isFrameDisplayed(frame("QUV_Item_Talvekmiling.png")));
    EXPECT_FLOAT_EQ(shop->getNormalCostIcon()->getScale(), 0.4f);
    EXPECT_EQ(text(shop->getSeniorPriceLabel()), "100");
    EXPECT_TRUE(shop->getSeniorCostIcon()->isFrameDisplayed(frame("QUV_UI_Gold.png")));
    EXPECT_FLOAT_EQ(shop->getSeniorCostIcon()->getScale(), 1.0f);
    // Read back: the gold icon beside the advanced price (at 320 + 90, 480 - 80).
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(410, 400), kGoldColour);
}

TEST_F(JinnangTest, AnOpeningSendsTheBagThenThePricesAndShowsTheRewardAfterTheEffect)
{
    account()->setEquippieceAmount(kSword, 5);
    JinnangControl* shop = openShop({kPrices, R"({"boxs": [{"type": "normal", "price": {"amount": 4, "money": "talvek"}}]})"});
    ASSERT_NE(shop, nullptr);
    reply("POST", "shop/boxs", HttpReply::json(200, bagReply(R"({"type": "piece", "pieces": [{"model": 501, "amount": 3}]})")));
    openBag(shop, false);
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET shop/boxs", "POST shop/boxs", "GET shop/boxs"}));
    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "shop/boxs").body, body));
    EXPECT_EQ(QuvJson::stringOf(body, "type"), "normal");
    // The account holds the bag's totals and reward before the effect has played.
    EXPECT_EQ(account()->m_YuanbaoAmount, 40u);
    EXPECT_EQ(account()->m_TongqianAmount, 1234u);
    EXPECT_EQ(account()->m_TalvekMiling, 2u);
    EXPECT_EQ(account()->m_JJDAmount, 9u);
    EXPECT_EQ(account()->getEquippieceAmount(kSword), 8);
    EXPECT_EQ(text(shop->getNormalPriceLabel()), "2") << "the orders left after the opening";
    EXPECT_EQ(shown<JinnangRewardControl>(), nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    tick(kOpening + 0.05f);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    JinnangRewardControl* popup = shown<JinnangRewardControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(part(popup, 1), "Longsword");
    EXPECT_EQ(part(popup, 2), "A long blade");
    ASSERT_NE(popup->getContent()->getChildByTag(3), nullptr);
    EXPECT_EQ(popup->getContent()->getChildByTag(3)->getChildrenCount(), 1u);
    // The panel and its close button are drawn over the shop; the button closes it.
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(200, 400), kBodyColour);
    EXPECT_EQ(readPixel(450, 610), kCloseColour);
    tap(450, 610);
    EXPECT_EQ(shown<JinnangRewardControl>(), nullptr);
}

TEST_F(JinnangTest, EachRewardKindIsAddedAndShown)
{
    const struct {
        const char* name;
        std::string box;
        const char* amount;  // the reward node's first text
        uint64_t equipUid;
    } cases[] = {
        {"copper", R"({"type": "copper", "coppers": 18446744073709551615})", "18446744073709551615", 0},
        {"pills", R"({"type": "pill", "pills": 7})", "7", 0},
        {"an item", R"({"type": "equipment", "equipments": [{"uid": 4242, "model": 501, "level": 3}]})", "Longsword",
         4242},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshServer();
        JinnangControl* shop = openShop();
        ASSERT_NE(shop, nullptr);
        reply("POST", "shop/boxs", HttpReply::json(200, bagReply(c.box)));
        openBag(shop, true);
        Json::Value body;
        ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "shop/boxs").body, body));
        EXPECT_EQ(QuvJson::stringOf(body, "type"), "advanced");
        if (c.equipUid) {
            EquipAttribute* item = account()->getEquip(c.equipUid);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->m_ID, kSword);
            EXPECT_EQ(item->m_Level, 3u);
        }
        tick(kOpening + 0.05f);
        JinnangRewardControl* popup = shown<JinnangRewardControl>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(part(popup, 1), c.amount);
        popup->onClose(nullptr);
        shop->removeFromParentAndCleanup(true);
    }
}

// Every part an opening's reply carries is needed, and a box's item or pieces list holds
// one at least: a reply without one cannot be read. Nothing of it is taken (totals, item,
// pieces) and the player reads so. A box of a type this client does not know, or an item
// whose model the tables lack, has its totals taken and no more. Either way no reward shows
// and the record is fetched again at once.
TEST_F(JinnangTest, AnOpeningNotTakenWholeIsLeftToTheRecordFetchedAgain)
{
    account()->m_TongqianAmount = 5;
    account()->setEquippieceAmount(kSword, 4);
    std::vector<replyparts::Without> cases;
    for (const char* box : {R"({"type": "copper", "coppers": 500})", R"({"type": "pill", "pills": 2})",
                            R"({"type": "equipment", "equipments": [{"uid": 4242, "model": 501, "level": 3}]})",
                            R"({"type": "piece", "pieces": [{"model": 501, "amount": 3}]})"})
        for (const replyparts::Without& each : replyparts::eachPartMissing(bagReply(box)))
            cases.push_back(each);
    ASSERT_EQ(cases.size(), 37u);
    cases.push_back({"an empty item list", bagReply(R"({"type": "equipment", "equipments": []})")});
    cases.push_back({"an empty piece list", bagReply(R"({"type": "piece", "pieces": []})")});
    const std::vector<std::string> readable = {
        bagReply(R"({"type": "hat"})"),
        bagReply(R"({"type": "equipment", "equipments": [{"uid": 77, "model": 999, "level": 1}]})")};
    for (const std::string& body : readable)
        cases.push_back({"taken in part", body});
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part + ": " + c.body);
        const bool read = c.part == "taken in part";
        freshServer();
        JinnangControl* shop = openShop();
        ASSERT_NE(shop, nullptr);
        HintControl::hideHint();
        reply("POST", "shop/boxs", HttpReply::json(200, c.body));
        openBag(shop, false);
        EXPECT_EQ(hint(), read ? "" : ReplyReading::kUnreadableWords);
        EXPECT_EQ(account()->m_TongqianAmount, read ? 1234u : 5u);
        EXPECT_TRUE(account()->m_Equips.empty());
        EXPECT_EQ(account()->getEquippieceAmount(kSword), 4);
        EXPECT_EQ(replyparts::timesSent(sent(), "GET players"), 1u);
        tick(kOpening + 0.05f);
        EXPECT_EQ(shown<JinnangRewardControl>(), nullptr);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
        shop->removeFromParentAndCleanup(true);
    }
}

// A bag whose item takes a uid the account cannot take (held, missing, 0), or whose
// pieces are negative, is refused whole: the totals, items and pieces stay and no reward
// shows.
TEST_F(JinnangTest, ABagTheAccountCannotTakeChangesNothing)
{
    const char* const boxes[] = {
        R"({"type": "equipment", "equipments": [{"uid": 31, "model": 501, "level": 3}]})",
        R"({"type": "equipment", "equipments": [{"model": 501, "level": 3}]})",
        R"({"type": "equipment", "equipments": [{"uid": 0, "model": 501, "level": 3}]})",
        R"({"type": "equipment", "equipments": [{"uid": 32, "model": -1, "level": 3}]})",
        R"({"type": "piece", "pieces": [{"model": 501, "amount": -2}]})",
    };
    ASSERT_NE(data()->addEquip(31, kSword, 1), nullptr);
    account()->setEquippieceAmount(kSword, 4);
    account()->m_TongqianAmount = 5;
    for (const char* box : boxes) {
        SCOPED_TRACE(box);
        freshServer();
        JinnangControl* shop = openShop();
        ASSERT_NE(shop, nullptr);
        reply("POST", "shop/boxs", HttpReply::json(200, bagReply(box)));
        openBag(shop, false);
        EXPECT_EQ(account()->m_TongqianAmount, 5u);
        ASSERT_EQ(account()->m_Equips.size(), 1u);
        EXPECT_EQ(account()->m_Equips[0]->m_Level, 1u);
        EXPECT_EQ(account()->getEquippieceAmount(kSword), 4);
        tick(kOpening + 0.05f);
        EXPECT_EQ(shown<JinnangRewardControl>(), nullptr);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        shop->removeFromParentAndCleanup(true);
    }
}

// A refused opening shows the server's reason, or that its answer could not be read, and
// changes nothing.
TEST_F(JinnangTest, ARefusalShowsTheServersReasonAndChangesNothing)
{
    account()->m_TalvekMiling = 1;
    JinnangControl* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const struct {
        HttpReply answer;
        std::string hint;
    } cases[] = {
        {HttpReply::json(403, error(403, 4080, "Talvek密令不足")), "Talvek密令不足"},
        {HttpReply::json(200, R"({"numbers": {"golds": 1, "talvek": )"), ReplyReading::kUnreadableWords},
    };
    for (const auto& c : cases)
        reply("POST", "shop/boxs", c.answer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        HintControl::hideHint();
        openBag(shop, false);
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(account()->m_TalvekMiling, 1u);
        tick(kOpening + 0.05f);
        EXPECT_EQ(shown<JinnangRewardControl>(), nullptr);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
}

// An opening the server made, with an answer that cannot be read: nothing of it is taken,
// the player record is fetched again, and the orders shown beside the bag paid in orders
// are those the record holds.
TEST_F(JinnangTest, AnOpeningThatCannotBeReadFetchesTheAccountAgain)
{
    account()->m_TalvekMiling = 3;
    account()->m_TongqianAmount = 50;
    JinnangControl* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop->getNormalPriceLabel()), "3");
    reply("POST", "shop/boxs", HttpReply::json(200, R"({"numbers": {"golds": 1, "talvek": )"));
    reply("GET", "players", HttpReply::json(200, R"({"golds": 777, "talvek": 1})"));
    shop->onMenuItem(shop->getOpenNormalMenuItem());
    deliverUntilSent("GET", "players");
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_EQ(account()->m_TalvekMiling, 3u);
    EXPECT_EQ(account()->m_TongqianAmount, 50u);

    deliverAll();
    EXPECT_EQ(account()->m_TalvekMiling, 1u);
    EXPECT_EQ(account()->m_TongqianAmount, 777u);
    EXPECT_EQ(text(shop->getNormalPriceLabel()), "1");
    EXPECT_EQ(text(shop->getSeniorPriceLabel()), "100") << "a price in ingots stays the price";
    tick(kOpening + 0.05f);
    EXPECT_EQ(shown<JinnangRewardControl>(), nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
} // namespace shoptest
