/*
 * Keeps the installed holder in one file-local pointer, null until install is called.
 */
#include "Network/IHeldRecords.h"

namespace {

const IHeldRecords* s_Installed = nullptr;

} // namespace

const IHeldRecords* IHeldRecords::installed() { return s_Installed; }

void IHeldRecords::install(const IHeldRecords* held) { s_Installed = held; }
