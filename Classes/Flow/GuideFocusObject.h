#pragma once

#include <map>

#include "Flow/GuideModel.h"

namespace cc {
class CCNode;
}

// The part of a screen that offers nodes a tutorial spotlight may point at: the screen
// registers its buttons' images, or its tables' rows, by location, drops taps on other nodes
// while a spotlight points elsewhere, and reports when the player used a pointed node.
class GuideFocusObject {
public:
    virtual ~GuideFocusObject();

    // Ignored once every tutorial is finished. A spotlight already waiting for the
    // location moves onto the node.
    virtual void registerFocusNodeForLoationType(cc::CCNode* node, GuideLocationType location);
    // The node in the row's cell (the cell itself without nodeOf), as the table gives the
    // row a cell: the tutorial follows the row as its table scrolls, never the cell the
    // table hands to another row. Ignored once every tutorial is finished.
    void registerFocusRowForLocationType(TableViewPro* table, unsigned int row, GuideFocus::NodeOfCell nodeOf,
                                         GuideLocationType location);
    // Tells the tutorial the player used the location's node (0 is ignored).
    virtual void focusLocationEventDidHandled(GuideLocationType location);
    virtual void removeFocusNode(cc::CCNode* node);

    // True while a spotlight holds the screen (GuideSpotLightControl::holdsTouches) and
    // points at another node than this one.
    bool shouldIgnoreNodeEvent(cc::CCNode* node) const;
    // The location this screen registered the node under (or the row whose cell holds it
    // now); 0 when none or when every tutorial is finished.
    GuideLocationType getFocusNodeLocationType(cc::CCNode* node) const;
    cc::CCNode* getRegisteredFoucusNodeByLocationType(GuideLocationType location) const;

private:
    void registerFocus(const GuideFocus& focus, GuideLocationType location);

    std::map<GuideLocationType, GuideFocus> m_Focuses;
};
