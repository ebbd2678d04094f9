#include "Screens/Equipment/EquipSellTableControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "cocoa/CCRefPtr.h"
#include "Data/EquipAttribute.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameDataManager.h"
#include "Screens/Equipment/EquipSellCell.h"
#include "Screens/ScreenTables.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
const char* const kLayout = "QUV_UIControl_EquipSellTable.ccbi";
const int kTaskValuation = 77;
const float kRowWidth = 280, kRowHeight = 74;

GameAchievement* account() { return GameDataManager::sharedManager()->m_GameAchievement; }
} // namespace

EquipSellTableControl* EquipSellTableControl::create() { return createNode<EquipSellTableControl>(); }

EquipSellTableControl* EquipSellTableControl::control()
{
    registerLayoutClass<EquipSellCell, EquipSellCellLoader>();
    return readScreenLayout<EquipSellTableControl, EquipSellTableControlLoader>(kLayout, "sale page");
}

EquipSellTableControl::~EquipSellTableControl()
{
    IndicatorControl::hideIndicator(this);
    if (m_Table) {
        m_Table->setDataSource(nullptr);
        m_Table->setDelegate(nullptr);
    }
}

SEL_MenuHandler EquipSellTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(EquipSellTableControl::onReturn);
    if (std::strcmp(name, "onSell:") == 0)
        return menu_selector(EquipSellTableControl::onSell);
    return nullptr;
}

bool EquipSellTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void EquipSellTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_TableContainer = m_Members.take<CCNode>("m_TableContainer");
    m_SellMenuItem = m_Members.take<CCMenuItemImage>("m_SellMenuItem");
    m_SelectedCountLabel = m_Members.take<CCLabelTTF>("m_SelectedCountLabel");
    m_TotalPriceLabel = m_Members.take<CCLabelTTF>("m_TotalPriceLabel");
    m_Table = addTopDownTable(m_TableContainer, this, this);
    if (!m_Table)
        CCLogRefusal(kLayout, "has no m_TableContainer; nothing can be listed");
    if (m_SellMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonSell))
            m_SellMenuItem->setNormalImage(face);
    account()->addObserver(this);
}

std::vector<uint64_t> EquipSellTableControl::readRows()
{
    m_Items = account()->m_Equips;
    std::vector<uint64_t> unvalued;
    for (EquipAttribute* item : m_Items)
        if (!item->hasSellPrice())
            unvalued.push_back(item->m_UID);
    return unvalued;
}

void EquipSellTableControl::updateSellEquipType()
{
    std::vector<uint64_t> unvalued = readRows();
    // Shown at once, prices not known as such: the rows drawn are always the rows held.
    resortTable();
    if (unvalued.empty())
        return;
    ++m_ValuationsOut;
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->evaluateEquipments(this, unvalued);
}

bool EquipSellTableControl::selectionPriced() const
{
    // An empty selection walks no row: rows may point at items a reload just freed.
    if (m_Selection.empty())
        return true;
    for (EquipAttribute* item : m_Items)
        if (!item->hasSellPrice() && m_Selection.contains(item->m_UID))
            return false;
    return true;
}

void EquipSellTableControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<EquipSellTableControl> hold(this);
    if (task->getType() == kTaskValuation) {
        if (m_ValuationsOut > 0)
            --m_ValuationsOut;
        // A reply that could not be read was refused, with its line, before it came here.
        if (ReplyReading::statusOf(result) == 200 && result->getPrices()) {
            applyValuation(*result->getPrices());
        } else {
            ReplyReading::tellRefusal(result);
        }
        // Either way the rows were re-read: the list shows them in order again, and the
        // selection, kept by uid, still names what is shown as selected.
        resortTable();
    }
    IndicatorControl::hideIndicator(this);
}

void EquipSellTableControl::applyValuation(const std::vector<EquipmentPrice>& prices)
{
    // The reply names the items in the order they were asked for, which is the rows'
    // order: an entry is looked for first in the row after the last one found, and only
    // when it is not there by halves among the rows sorted by uid (the account's own
    // lookup walks its whole list each time).
    std::vector<std::pair<uint64_t, size_t>> byUid;
    size_t next = 0;
    for (const EquipmentPrice& price : prices) {
        const uint64_t uid = price.uid;
        if (next >= m_Items.size() || m_Items[next]->m_UID != uid) {
            if (byUid.empty()) {
                byUid.reserve(m_Items.size());
                for (size_t row = 0; row < m_Items.size(); ++row)
                    byUid.emplace_back(m_Items[row]->m_UID, row);
                std::sort(byUid.begin(), byUid.end());
            }
            const auto found = std::lower_bound(byUid.begin(), byUid.end(), std::make_pair(uid, size_t(0)));
            if (found == byUid.end() || found->first != uid)
                continue;
            next = found->second;
        }
        m_Items[next++]->updateSellPrice(unsigned(price.amount));
    }
}

void EquipSellTableControl::resortTable()
{
    m_RowsChanged = false;
    EquipAttribute::sortEquips(m_Items, true);
    updateSelectedInfo();
    if (m_Table)
        m_Table->reloadData();
}

void EquipSellTableControl::updateSelectedInfo()
{
    m_SelectedCount = 0;
    m_TotalPrice = 0;
    if (!m_Selection.empty())
        for (EquipAttribute* item : m_Items)
            if (m_Selection.contains(item->m_UID)) {
                ++m_SelectedCount;
                m_TotalPrice += item->getSellPrice();
            }
    if (m_SelectedCountLabel)
        m_SelectedCountLabel->setString(std::to_string(m_SelectedCount).c_str());
    if (m_TotalPriceLabel)
        m_TotalPriceLabel->setString(selectionPriced() ? std::to_string(m_TotalPrice).c_str()
                                                       : EquipSellCell::kUnknownPrice);
}

CCSize EquipSellTableControl::cellSizeForTable(CCTableView*)
{
    const float s = QuvUtils::getResolutionScale();
    return CCSize(kRowWidth * s, kRowHeight * s);
}

unsigned int EquipSellTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Items.size()); }

CCTableViewCell* EquipSellTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    EquipSellCell* cell = dynamic_cast<EquipSellCell*>(table->dequeueCell());
    if (!cell) {
        cell = EquipSellCell::control();
        if (!cell)
            return CCTableViewCell::create();
    }
    if (idx < m_Items.size()) {
        cell->updateEquipInfo(m_Items[idx]);
        cell->setSelected(m_Selection.contains(m_Items[idx]->m_UID));
    }
    return cell;
}

void EquipSellTableControl::tableCellTouched(CCTableView* table, CCTableViewCell* touched)
{
    EquipSellCell* cell = dynamic_cast<EquipSellCell*>(touched);
    if (!cell || !isVisible() || !table || !table->isVisible())
        return;
    // The items changed under the rows drawn: the rows are drawn again, and what the tap
    // was on may be gone or elsewhere, so it selects nothing.
    if (m_RowsChanged) {
        resortTable();
        return;
    }
    if (cell->getIdx() >= m_Items.size())
        return;
    cell->setSelected(toggleSelection(cell->getIdx()));
    // A price the server did not give (it could not be reached) is asked for again.
    if (!selectionPriced() && m_ValuationsOut == 0)
        updateSellEquipType();
}

bool EquipSellTableControl::toggleSelection(unsigned int row)
{
    if (row >= m_Items.size())
        return false;
    const uint64_t uid = m_Items[row]->m_UID;
    const bool selected = m_Selection.insert(uid);
    if (!selected)
        m_Selection.erase(uid);
    updateSelectedInfo();
    return selected;
}

void EquipSellTableControl::onReturn(CCObject*)
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

void EquipSellTableControl::onSell(CCObject*)
{
    if (m_SelectedCount == 0) {
        HintControl::showHint("请选择要出售的装备");
        return;
    }
    // No sale at a total not known: the prices are asked for again first.
    if (!selectionPriced()) {
        if (m_ValuationsOut == 0)
            updateSellEquipType();
        return;
    }
    if (AlertControl* alert = AlertControl::showAlert("你确定要出售这些装备吗？", AlertControl::ControlTypeConfirmCancel,
                                                      kCCTextAlignmentCenter))
        alert->setResponder(this);
}

void EquipSellTableControl::onAlertControlConfirm(AlertControl*)
{
    std::vector<unsigned long long> uids;
    for (EquipAttribute* item : m_Items)
        if (m_Selection.contains(item->m_UID))
            uids.push_back(item->m_UID);
    if (!uids.empty())
        GameLogicHandler::sharedHandler()->sellEquips(uids);
}

void EquipSellTableControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void EquipSellTableControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void EquipSellTableControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    // A reload of the player record (told as heroes, and as each item it adds) frees every
    // item the rows pointed at.
    if (type != GameAchievement::kEquips && type != GameAchievement::kHeroes)
        return;
    m_Selection.clear();
    // The rows hold the account's items at once, never freed ones; the table is drawn
    // again, and the prices asked, once, the frame after, as a reload tells of each item.
    readRows();
    m_RowsChanged = true;
    updateSelectedInfo();
    scheduleOnce(schedule_selector(EquipSellTableControl::valueRowsAgain), 0);
}

void EquipSellTableControl::valueRowsAgain(float) { updateSellEquipType(); }
