/*
 * Autoreleased factory for the invasion's wave and result store.
 */
#include "Battle/NanmanNpcsInfo.h"

NanmanNpcsInfo* NanmanNpcsInfo::create()
{
    NanmanNpcsInfo* info = new NanmanNpcsInfo();
    info->autorelease();
    return info;
}
