#pragma once

// The engine's log lives with the support code, below the platform, so every layer
// can say why it refused a file.
#include "support/ccLog.h"
