#pragma once

#include <cstring>

#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "cocoa/CCRefPtr.h"
#include "Data/ResourceManage.h"
#include "support/ccLog.h"

namespace cc {
class CCNode;
}

// The loader of a screen or widget class: it adds nothing to its engine loader but the
// node it creates, NodeT::create(), so the layout's root is the screen itself.
template <class NodeT, class BaseLoader>
class ScreenLoader : public BaseLoader {
public:
    static ScreenLoader* loader() { return cc::extension::newAutoreleasedLoader<ScreenLoader>(); }

protected:
    cc::CCNode* createCCNode(cc::CCNode*, cc::extension::CCBReader*) override { return NodeT::create(); }
};

// Binds a layout node to a member when the name is the member's: the node when it is of
// the member's class, null otherwise. False when the name is another member's.
template <class T>
bool bindLayoutMember(const char* name, const char* memberName, cc::CCNode* node, T*& member)
{
    if (std::strcmp(name, memberName) != 0)
        return false;
    member = dynamic_cast<T*>(node);
    return true;
}

// The same for a member the screen retains: the holder takes the node, or null.
template <class T>
bool bindLayoutMember(const char* name, const char* memberName, cc::CCNode* node, cc::CCRefPtr<T>& member)
{
    if (std::strcmp(name, memberName) != 0)
        return false;
    member.reset(dynamic_cast<T*>(node));
    return true;
}

// Lets layouts contain the class: its loader goes into the default library under its
// class name, unless one is there already.
template <class NodeT, class LoaderT>
void registerLayoutClass()
{
    ResourceManage::sharedResourceMange()->getDefaultLibrary()->registerCCNodeLoader(NodeT::className(),
                                                                                     LoaderT::loader());
}

// The screen read from its layout through the resource manager with its own loader, or
// null when the file gives none; then, when `what` is given, a line says so.
template <class NodeT, class LoaderT>
NodeT* readScreenLayout(const char* file, const char* what)
{
    NodeT* screen = dynamic_cast<NodeT*>(
        ResourceManage::sharedResourceMange()->readNodeGraphFromFile(NodeT::className(), LoaderT::loader(), file));
    if (!screen && what)
        cc::CCLogRefusal(file, "gives no %s", what);
    return screen;
}
