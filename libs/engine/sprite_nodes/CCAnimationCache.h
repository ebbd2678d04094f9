#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCAnimation;
class CCDictionary;

// The process-wide store of animations by name, filled in code or from animation lists:
// property lists (versions 1 and 2) that name each animation's frames by sprite-frame
// name and may name the sprite sheets to load first. Frames missing from the
// sprite-frame cache are left out; an animation left without frames is not added.
//
// Lists are outside bytes: one that cannot be read or is malformed, or that names a
// sheet outside its own folder, adds nothing and leaves one log line naming the file
// and why.
class CCAnimationCache : public CCObject {
public:
    CCAnimationCache();
    ~CCAnimationCache() override;

    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    bool init();

    // Replaces an animation stored under the same name.
    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    CCAnimation* animationByName(const char* name);

    void addAnimationsWithFile(const char* plist);
    // `plist` (may be null) names the list's file: its sheets are looked for beside it.
    // False when the list is malformed.
    bool addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist);

private:
    CCAnimationCache(const CCAnimationCache&) = delete;
    CCAnimationCache& operator=(const CCAnimationCache&) = delete;

    CCRefPtr<CCDictionary> m_pAnimations;
};

} // namespace cc
