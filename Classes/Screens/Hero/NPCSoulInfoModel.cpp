/*
 * Builds a soul-list row for one hero model from its default quality and that quality's recruit
 * count, and orders rows for display.
 */
#include "Screens/Hero/NPCSoulInfoModel.h"

#include "Data/ResourceManage.h"
#include "Player/GameDataManager.h"

NPCSoulInfoModel NPCSoulInfoModel::forModel(unsigned int modelId, uint64_t owned)
{
    NPCSoulInfoModel model;
    model.modelId = modelId;
    model.quality = ResourceManage::sharedResourceMange()->getDefaultNPCQuality(modelId);
    const int count = GameDataManager::sharedManager()->scriptConfig().getZhaomuNumForNPCQuality(model.quality);
    model.owned = owned;
    // A count of 10 gives needed 10, so owning 7 leaves recruitable false and missing() 3.
    model.needed = uint64_t(int64_t(count));
    model.recruitable = owned >= model.needed;
    return model;
}

// A strict ordering usable with std::sort: a recruitable row comes first even when its quality is
// lower, and rows equal in all three keys compare as neither before the other.
bool NPCSoulInfoModel::comp(const NPCSoulInfoModel& a, const NPCSoulInfoModel& b)
{
    if (a.recruitable != b.recruitable)
        return a.recruitable;
    if (a.quality != b.quality)
        return a.quality > b.quality;
    return a.owned > b.owned;
}
