/*
 * Makes an initialized, autoreleased placeholder node, or returns null after releasing one whose
 * init fails.
 */
#include "CCBReader/CCBFile.h"

namespace cc {
namespace extension {

CCBFile* CCBFile::create()
{
    CCBFile* file = new CCBFile();
    if (!file->init()) {
        file->release();
        return NULL;
    }
    file->autorelease();
    return file;
}

} // namespace extension
} // namespace cc
