/*
 * Feeds the piece table of one equipment type and runs combinations. updateTable filters the
 * account's held pieces to models of the type, makes a row for each, sorts the rows and reloads
 * the table. The table then asks this object for sizes, counts and cells, and each new cell gets
 * this object as its responder. A combine tap shows an indicator and sends the request;
 * networkTaskDidFinished applies a good reply to the account and hides the indicator for every
 * finished task.
 */
#include "Screens/Equipment/EquipPieceTableResponder.h"

#include <algorithm>

#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameAchievement.h"
#include "Flow/GameLogicHandler.h"
#include "Player/GameDataManager.h"
#include "Screens/Equipment/HechengEffectControl.h"
#include "Screens/ScreenReplies.h"
#include "UI/IndicatorControl.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
// Replies of any other task type go straight to hiding the indicator.
const int kTaskCombine = 87;
// Row size in unscaled points; cellSizeForTable multiplies both by the resolution scale.
const float kRowWidth = 295, kRowHeight = 74;
} // namespace

// A combination still out when the page goes must not leave its indicator on screen.
EquipPieceTableResponder::~EquipPieceTableResponder() { IndicatorControl::hideIndicator(this); }

void EquipPieceTableResponder::updateTable(int type)
{
    m_Type = type;
    m_Rows.clear();
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    for (const auto& held : GameDataManager::sharedManager()->m_GameAchievement->m_Equippieces) {
        const EquipBase* model = resources->getEquipBaseDataForModel(held.first);
        if (model && model->type == type)
            m_Rows.push_back(EquipPieceInfoModel::make(held.first, uint64_t(std::max<long long>(held.second, 0))));
    }
    // Sorting happens before the reload, so a cell's table index is its position in m_Rows, which
    // the combine handler relies on.
    std::sort(m_Rows.begin(), m_Rows.end(), EquipPieceInfoModel::comp);
    if (m_TableView)
        m_TableView->reloadData();
}

CCSize EquipPieceTableResponder::cellSizeForTable(CCTableView*)
{
    const float s = QuvUtils::getResolutionScale();
    return CCSize(kRowWidth * s, kRowHeight * s);
}

unsigned int EquipPieceTableResponder::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Rows.size()); }

CCTableViewCell* EquipPieceTableResponder::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // A dequeued cell of another class counts as none, and a new row is read from the layout.
    EquipPieceInfoControl* cell = dynamic_cast<EquipPieceInfoControl*>(table->dequeueCell());
    if (!cell) {
        cell = EquipPieceInfoControl::control();
        // If the layout cannot be read, an empty cell is returned so the table still gets a cell
        // at this index.
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
    }
    if (idx < m_Rows.size())
        cell->updatePieceInfo(m_Rows[idx]);
    return cell;
}

void EquipPieceTableResponder::onEquipPieceInfoControlHecheng(EquipPieceInfoControl* cell)
{
    // getIdx is the index the table last gave the cell; an index past the current rows is dropped.
    if (!cell || cell->getIdx() >= m_Rows.size())
        return;
    // The indicator is keyed by this object, so the hide calls in the reply handler and the
    // destructor remove this one.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->createEquipmentWithPiece(this, m_Rows[cell->getIdx()].m_ModelId);
}

void EquipPieceTableResponder::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    if (task->getType() == kTaskCombine) {
        screenreplies::CombinationReply combined;
        // Both a 200 status and a readable combination body are needed; anything else is shown as
        // a refusal.
        if (ReplyReading::statusOf(result) == 200 &&
            screenreplies::readCombination(ReplyReading::replyOf(result), combined)) {
            GameDataManager* data = GameDataManager::sharedManager();
            // An item the tables cannot make leaves the pieces too to the record fetched again.
            if (data->addEquip(combined.item.uid, combined.item.model, combined.item.level)) {
                if (HechengEffectControl* effect = HechengEffectControl::control())
                    effect->presentEquip(int(combined.item.model));
                // The piece count is set from the reply rather than decremented here, and only
                // once addEquip has accepted the item; only then is the result marked applied.
                data->m_GameAchievement->setEquippieceAmount(combined.pieceModel, combined.piecesLeft);
                result->markApplied();
            }
        } else {
            ReplyReading::tellRefusal(result);
            // Combined, perhaps, into what is not known: the account is fetched again.
        }
    }
    // Runs for every finished task, whether refused, applied or of another type.
    IndicatorControl::hideIndicator(this);
}
