#pragma once

#include <vector>

#include "GUI/CCScrollView/CCTableView.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Equipment/EquipPieceInfoControl.h"
#include "Screens/Equipment/EquipPieceInfoModel.h"

// The rows of one type's piece table, combinable first, and the combinations their buttons
// start on the server.
class EquipPieceTableResponder : public cc::extension::CCTableViewDataSource,
                                 public cc::extension::CCTableViewDelegate,
                                 public EquipPieceInfoControlResponder,
                                 public AlertControlResponder,
                                 public NetworkTaskResponder {
public:
    ~EquipPieceTableResponder() override;

    void setTableView(cc::extension::CCTableView* table) { m_TableView = table; }
    cc::extension::CCTableView* getTableView() const { return m_TableView; }
    // Rebuilds the rows of the type from the account's pieces and reloads the table.
    void updateTable(int type);
    const std::vector<EquipPieceInfoModel>& getRows() const { return m_Rows; }
    int getType() const { return m_Type; }

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}
    void onEquipPieceInfoControlHecheng(EquipPieceInfoControl* cell) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

private:
    cc::extension::CCTableView* m_TableView = nullptr;  // not retained: the page's
    std::vector<EquipPieceInfoModel> m_Rows;
    int m_Type = 1;
};
