#pragma once

#include <typeinfo>
#include <vector>

namespace cc {
namespace extension {

// dynamic_cast<T*> with its outcome remembered per class: a timeline asks the same few
// questions of the same few classes for every keyframe, and a failed dynamic_cast walks
// the whole class tree. Whether an object is a T depends on its class alone, and a T
// reached through non-virtual bases is where static_cast puts it (a virtual one fails
// to compile).
template <class T, class From>
T* classCast(From* object)
{
    if (!object)
        return nullptr;
    struct Known {
        const std::type_info* type;
        bool isT;
    };
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*object);
    for (const Known& entry : known)
        if (entry.type == type)
            return entry.isT ? static_cast<T*>(object) : nullptr;
    T* cast = dynamic_cast<T*>(object);
    // One type_info per class here; a second copy of one only costs an entry.
    known.push_back(Known{type, cast != nullptr});
    return cast;
}

} // namespace extension
} // namespace cc
