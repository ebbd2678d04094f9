/*
 * Builds piece-tab rows from a model id and an owned count, and orders them. make takes the
 * model's default quality, reads that quality's combine count from the script config and marks the
 * row combinable when the owned count reaches it; comp is the ordering std::sort uses.
 */
#include "Screens/Equipment/EquipPieceInfoModel.h"

#include "Data/GameConfig.h"
#include "Data/ResourceManage.h"
#include "Player/GameDataManager.h"

EquipPieceInfoModel EquipPieceInfoModel::make(unsigned int modelId, uint64_t owned)
{
    EquipPieceInfoModel row;
    row.m_ModelId = modelId;
    row.m_Owned = owned;
    row.m_Quality = ResourceManage::sharedResourceMange()->getDefaultEquipQuality(modelId);
    row.m_Needed = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getHechengNumForEquipQuality(row.m_Quality);
    // For example, 29 owned against 30 needed is not combinable, and 30 is.
    row.m_Combinable = owned >= uint64_t(row.m_Needed);
    return row;
}

bool EquipPieceInfoModel::comp(const EquipPieceInfoModel& a, const EquipPieceInfoModel& b)
{
    if (a.m_Combinable != b.m_Combinable)
        return a.m_Combinable;
    if (a.m_Quality != b.m_Quality)
        return a.m_Quality > b.m_Quality;
    return a.m_Owned > b.m_Owned;
}
