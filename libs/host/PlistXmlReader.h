#pragma once

#include <cstddef>

#include "host/PropertyList.h"

namespace host {

// Reads an XML property list. A reader of its own, so that its bounds are exact: it
// keeps the open arrays and dictionaries on a stack in the heap and counts every value
// as it makes it, so neither nesting (kMaxPlistDepth) nor size (kMaxPlistNodes) can be
// hidden from it or exhaust the machine stack, on the way in or when the tree is freed.
// Comments, processing instructions and CDATA are skipped or read as the XML rules
// say. False for malformed lists, with the reason in readError().
bool parseXmlPropertyList(const char* text, size_t length, PlistValue& out);

} // namespace host
