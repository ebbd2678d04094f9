// The sale page on the home menu against the loopback server: a price of 0 the server gave,
// and the player record reloaded under the open page, played with touches.
#include "EquipmentTestSupport.h"
#include "Screens/Equipment/EquipSellCell.h"
#include "Screens/Equipment/EquipSellTableControl.h"

using namespace equiptest;

namespace {

class EquipmentSaleTest : public EquipmentTest {
protected:
    // The page pushed on the home menu as the equipment page's sell button does, its
    // valuation answered.
    EquipSellTableControl* openSalePage()
    {
        MainMenu* home = openHome();
        EquipSellTableControl* sale = EquipSellTableControl::control();
        if (!home || !sale)
            return nullptr;
        home->pushTransitionView(sale, 0.5f, 0.5f);
        sale->updateSellEquipType();
        deliverAll();
        settle();
        return sale;
    }

    static std::vector<uint64_t> rows(EquipSellTableControl* sale)
    {
        std::vector<uint64_t> uids;
        for (EquipAttribute* each : sale->getItems())
            uids.push_back(each->m_UID);
        return uids;
    }
    static std::vector<uint64_t> selection(EquipSellTableControl* sale)
    {
        std::vector<uint64_t> uids;
        for (uint64_t uid : rows(sale))
            if (sale->getSelection().contains(uid))
                uids.push_back(uid);
        return uids;
    }
    static EquipSellCell* cell(EquipSellTableControl* sale, unsigned int row)
    {
        return dynamic_cast<EquipSellCell*>(sale->getTableView()->cellAtIndex(row));
    }
    // The level and price a drawn row reads.
    static std::string drawn(EquipSellCell* row)
    {
        return row ? textOf(row->getLevelLabel()) + " " + textOf(row->getPriceLabel()) : "<no row>";
    }
    // A finger on the middle of a drawn row.
    void tapRow(EquipSellCell* row)
    {
        ASSERT_NE(row, nullptr);
        const cc::CCPoint middle = row->convertToWorldSpace(cc::CCPoint(140, 37));
        tap(middle.x, middle.y);
    }
    std::vector<uint64_t> sold() const
    {
        std::vector<uint64_t> uids;
        Json::Value body;
        if (QuvJson::parse(lastRequest("DELETE", "equipments").body, body))
            for (const Json::Value& uid : body["equipments"])
                uids.push_back(uid.asUInt64());
        return uids;
    }
    static void reload(const std::string& items)
    {
        Json::Value json;
        ASSERT_TRUE(QuvJson::parse(R"({"golds": 5000, "equipments": )" + items + "}", json));
        ASSERT_TRUE(data()->updatePlayerData(&json));
    }
    static std::string record(const std::vector<std::pair<uint64_t, unsigned int>>& items)
    {
        std::string list;
        for (const auto& [uid, model] : items)
            list += (list.empty() ? "" : ", ") + std::string("{\"uid\": ") + std::to_string(uid) +
                    ", \"model_id\": " + std::to_string(model) + ", \"level\": " + std::to_string(uid) + "}";
        return "[" + list + "]";
    }
};

// The server may value an item at nothing: that row reads 0, counts in the total, is not
// asked for again on every tap, and sells.
TEST_F(EquipmentSaleTest, APriceOfZeroIsShownCountedAndSold)
{
    item(1, kSword, 1);
    item(2, kDagger, 1);
    reply("PUT", "equipments/valuation",
          HttpReply::json(200, R"({"equipments": [{"uid": 1, "price": {"amount": 0}}, {"uid": 2, "price": {"amount": 50}}]})"));
    EquipSellTableControl* sale = openSalePage();
    ASSERT_NE(sale, nullptr);
    ASSERT_EQ(rows(sale), (std::vector<uint64_t>{2, 1}));
    EXPECT_EQ(drawn(cell(sale, 1)), "等级:1 0");

    tapRow(cell(sale, 1));
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "0");
    tapRow(cell(sale, 0));
    deliverAll();
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "50");
    EXPECT_EQ(count("PUT", "equipments/valuation"), 1u) << "a price given is not asked again";

    sale->onSell(nullptr);
    ASSERT_EQ(alerts(), std::vector<std::string>{"你确定要出售这些装备吗？"});
    reply("DELETE", "equipments", HttpReply::json(200, R"({"coppers": 5050, "price": {"money": "copper", "amount": 50}})"));
    sale->onAlertControlConfirm(nullptr);
    dismissAlerts();
    deliverAll();
    EXPECT_EQ(sold(), (std::vector<uint64_t>{2, 1}));
    EXPECT_EQ(account()->getEquip(1), nullptr);
    EXPECT_TRUE(rows(sale).empty());
}

// The record comes back while the page is open (a lost answer's fetch lands whatever screen
// is up) and frees every item the rows showed. A tap that comes before the page has drawn
// the new rows selects nothing (what it was on is gone or elsewhere) and draws them; then
// the list scrolls, sells and closes on the new record's items alone. A reload under the
// question leaves nothing selected to sell.
TEST_F(EquipmentSaleTest, TheRecordReloadedUnderTheOpenPageIsWhatItListsTapsScrollsAndSells)
{
    for (uint64_t uid = 1; uid <= 10; ++uid)
        item(uid, kDagger, unsigned(uid))->updateSellPrice(unsigned(100 * uid));
    EquipSellTableControl* sale = openSalePage();
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(count("PUT", "equipments/valuation"), 0u);
    tapRow(cell(sale, 0));
    EXPECT_EQ(selection(sale), std::vector<uint64_t>{1});

    // The dagger 1 is gone, two helms came, listed first; every price is to be asked.
    std::vector<std::pair<uint64_t, unsigned int>> after = {{12, kHelm}, {11, kHelm}};
    for (uint64_t uid = 2; uid <= 10; ++uid)
        after.emplace_back(uid, kDagger);
    std::string prices;
    for (const auto& each : after)
        prices += (prices.empty() ? "" : ", ") + std::string("{\"uid\": ") + std::to_string(each.first) +
                  ", \"price\": {\"amount\": " + std::to_string(100 * each.first) + "}}";
    reply("PUT", "equipments/valuation", HttpReply::json(200, "{\"equipments\": [" + prices + "]}"));
    reload(record(after));
    EXPECT_TRUE(sale->getSelection().empty());
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "0");

    // The top row still drew the dagger 1 when the finger came.
    tapRow(cell(sale, 0));
    EXPECT_TRUE(sale->getSelection().empty()) << "the tap selected an item it was not on";
    EXPECT_EQ(rows(sale), (std::vector<uint64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(drawn(cell(sale, 0)), "等级:2 --");

    // Priced, the frame after, in one request; then scrolled to the end.
    deliverAll();
    EXPECT_EQ(count("PUT", "equipments/valuation"), 1u);
    EXPECT_EQ(drawn(cell(sale, 0)), "等级:2 200");
    cc::CCRefPtr<cc::CCTouch> finger = touchDown(320, 300);
    for (float y = 320; y <= 600; y += 20)
        touchMove(finger.get(), 320, y);
    touchUp(finger.get());
    settle();
    EquipSellCell* last = cell(sale, 10);
    ASSERT_NE(last, nullptr) << "scrolled to the last row";
    EXPECT_EQ(textOf(last->getNameLabel()), "Helm");
    EXPECT_EQ(drawn(last), "等级:12 1200");

    tapRow(last);
    EXPECT_EQ(selection(sale), std::vector<uint64_t>{12});
    EXPECT_EQ(textOf(sale->getTotalPriceLabel()), "1200");
    reply("DELETE", "equipments", HttpReply::json(200, R"({"coppers": 6200, "price": {"money": "copper", "amount": 1200}})"));
    sale->onSell(nullptr);
    sale->onAlertControlConfirm(nullptr);
    dismissAlerts();
    deliverAll();
    EXPECT_EQ(sold(), std::vector<uint64_t>{12});
    EXPECT_EQ(account()->getEquip(12), nullptr);

    // Asked again, then the record reloads under the question: no item of it is sold.
    tapRow(cell(sale, 0));
    ASSERT_EQ(selection(sale), std::vector<uint64_t>{2});
    sale->onSell(nullptr);
    reload(record({{3, kDagger}}));
    sale->onAlertControlConfirm(nullptr);
    dismissAlerts();
    deliverAll();
    EXPECT_EQ(count("DELETE", "equipments"), 1u);
    EXPECT_EQ(rows(sale), std::vector<uint64_t>{3});

    sale->onReturn(nullptr);
    settle();
    EXPECT_EQ(panelOnHome<EquipSellTableControl>(), nullptr);
    drawnAt(320, 480);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
