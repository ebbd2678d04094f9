/*
 * Builds an autoreleased cell, or deletes it and returns null when init fails.
 */
#include "GUI/CCScrollView/CCTableViewCell.h"

namespace cc {
namespace extension {

CCTableViewCell* CCTableViewCell::create()
{
    CCTableViewCell* cell = new CCTableViewCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return NULL;
}

} // namespace extension
} // namespace cc
