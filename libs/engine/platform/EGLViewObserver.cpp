/*
 * Keeps the one registered observer in a file-level pointer; setShared replaces it, and null
 * clears it.
 */
#include "platform/EGLViewObserver.h"

namespace cc {

namespace {
EGLViewObserver* s_observer = nullptr;
}

EGLViewObserver* EGLViewObserver::shared() { return s_observer; }

void EGLViewObserver::setShared(EGLViewObserver* observer) { s_observer = observer; }

} // namespace cc
