#pragma once

// Every public header of the engine.

#include "platform/CCCommon.h"
#include "platform/CCTime.h"
