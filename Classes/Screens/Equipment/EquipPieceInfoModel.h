#pragma once

#include <cstdint>

// One row of the piece tab: the pieces of one equipment model the player owns and what one
// combination takes.
class EquipPieceInfoModel {
public:
    EquipPieceInfoModel() = default;
    virtual ~EquipPieceInfoModel() = default;
    EquipPieceInfoModel(const EquipPieceInfoModel&) = default;
    EquipPieceInfoModel& operator=(const EquipPieceInfoModel&) = default;

    // The row for the model with `owned` pieces; a quality without a combine count (0)
    // makes the row combinable however few are owned.
    static EquipPieceInfoModel make(unsigned int modelId, uint64_t owned);

    // Combinable rows first, then higher quality, then more pieces owned.
    static bool comp(const EquipPieceInfoModel& a, const EquipPieceInfoModel& b);

    uint32_t m_ModelId = 0;  // the piece id, which is the model id of the item it makes
    int32_t m_Quality = 0;
    uint64_t m_Owned = 0;
    int64_t m_Needed = 0;
    bool m_Combinable = false;
};
