#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {

// Readers for the property-list text forms "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
// A text of any other shape (or null) gives the zero value.
CCPoint CCPointFromString(const char* text);
CCSize CCSizeFromString(const char* text);
CCRect CCRectFromString(const char* text);

} // namespace cc
