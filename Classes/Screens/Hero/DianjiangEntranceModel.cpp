/*
 * Maps the four category names to fixed slots in kCategories order, so draw kind k reads
 * kCategories[k - 1].
 */
#include "Screens/Hero/DianjiangEntranceModel.h"

const char* const DianjiangEntranceModel::kCategories[4] = {"yong", "hu", "shen1", "shen10"};

int DianjiangEntranceModel::indexOf(const std::string& category)
{
    // A linear search over the four names; -1 when none matches.
    for (int i = 0; i < 4; ++i)
        if (category == kCategories[i])
            return i;
    return -1;
}

bool DianjiangEntranceModel::isCategory(const std::string& category) { return indexOf(category) >= 0; }

DianjiangItem& DianjiangEntranceModel::getItem(const std::string& category)
{
    const int index = indexOf(category);
    return m_Items[index >= 0 ? index : 2];
}

const DianjiangItem& DianjiangEntranceModel::getItem(const std::string& category) const
{
    const int index = indexOf(category);
    return m_Items[index >= 0 ? index : 2];
}
