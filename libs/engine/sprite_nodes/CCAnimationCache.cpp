/*
 * Keeps named animations in one process-wide dictionary and fills it from animation lists read
 * from property-list files. addAnimationsWithDictionary checks the list before adding anything:
 * first the properties and their sprite-sheet names, then the format, then, in entriesWellFormed,
 * every entry's shape and frame counts. Only then does it build each entry's frames with
 * collectFrames. collectFrames looks each name up in the shared sprite-frame cache, so the sheets
 * are loaded before the entries. Refusals are logged under the list's name. An entry that yields
 * no frame is logged and skipped, while the other entries are still added.
 */
#include "sprite_nodes/CCAnimationCache.h"

#include <set>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace cc {

namespace {

// Owns the reference from new; it is null before the first sharedAnimationCache call and after a
// purge.
CCAnimationCache* s_pSharedAnimationCache = NULL;

// Every entry is a dictionary whose "frames", when present, is an array of frame names
// (version 1) or of frame dictionaries with an optional "notification" dictionary
// (version 2).
// Frames no real animation or list comes near: a small binary list naming one frame a
// million times would otherwise build a million frames.
const unsigned int kMaxFramesPerAnimation = 10000;
// The limit applies to the running sum. Twenty animations of 6,000 frames each pass one by one,
// but the seventeenth takes the list to 102,000 and the list is refused.
const unsigned int kMaxFramesPerList = 100000;

// Checks every entry before any is used, so collectFrames and the add loop can cast without
// checking. An entry without "frames" passes and counts as zero. The first failure is logged and
// returns false.
bool entriesWellFormed(CCDictionary* animations, int version, const char* source)
{
    // Holds the list's running total across entries, added to after each entry is counted.
    unsigned long listFrames = 0;
    CCDictElement* element = NULL;
    CCDICT_FOREACH(animations, element)
    {
        CCDictionary* entry = dynamic_cast<CCDictionary*>(element->getObject());
        CCObject* framesObject = entry ? entry->objectForKey("frames") : NULL;
        CCArray* frames = dynamic_cast<CCArray*>(framesObject);
        if (!entry || (framesObject && !frames)) {
            CCLogRefusal(source, "animation \"%s\" is not a dictionary with an array of frames",
                         element->getStrKey());
            return false;
        }
        const unsigned int count = frames ? frames->count() : 0;
        listFrames += count;
        if (count > kMaxFramesPerAnimation || listFrames > kMaxFramesPerList) {
            CCLogRefusal(source, "animation \"%s\" brings the frames past %u in one animation or %u in a list",
                         element->getStrKey(), kMaxFramesPerAnimation, kMaxFramesPerList);
            return false;
        }
        CCObject* item = NULL;
        CCARRAY_FOREACH(frames, item)
        {
            bool itemWellFormed = false;
            // Version 1 frames are names. Version 2 frames are dictionaries whose notification,
            // when present, must itself be a dictionary; their sprite frame name and delay are not
            // checked here.
            if (version == 1) {
                itemWellFormed = dynamic_cast<CCString*>(item) != NULL;
            } else if (CCDictionary* frame = dynamic_cast<CCDictionary*>(item)) {
                CCObject* notification = frame->objectForKey("notification");
                itemWellFormed = !notification || dynamic_cast<CCDictionary*>(notification);
            }
            if (!itemWellFormed) {
                CCLogRefusal(source, "a frame of animation \"%s\" is malformed", element->getStrKey());
                return false;
            }
        }
    }
    return true;
}

// A frame for the named sprite frame, or null when the sprite-frame cache lacks it.
CCAnimationFrame* newFrame(const char* spriteFrameName, float delayUnits, CCDictionary* userInfo)
{
    // The returned frame carries the reference from new, which the caller releases.
    CCSpriteFrame* spriteFrame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    if (!spriteFrame)
        return NULL;
    CCAnimationFrame* frame = new CCAnimationFrame();
    frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
    return frame;
}

// The animation frames of one entry; empty when none of its sprite frames is cached.
CCArray* collectFrames(CCDictionary* entry, int version)
{
    // Requires an entry that holds "frames" and has already passed entriesWellFormed for this
    // version, because the casts rely on it. Unknown names are dropped: names a, b and c, with
    // only a and c cached, give two frames.
    CCArray* collected = CCArray::create();
    CCObject* item = NULL;
    CCARRAY_FOREACH(static_cast<CCArray*>(entry->objectForKey("frames")), item)
    {
        CCAnimationFrame* frame = NULL;
        if (version == 1) {
            // Version 1 frames last one unit each and carry no user info.
            frame = newFrame(static_cast<CCString*>(item)->getCString(), 1.0f, NULL);
        } else {
            CCDictionary* description = static_cast<CCDictionary*>(item);
            // Version 2 frames take their delay units and notification dictionary from the entry.
            frame = newFrame(description->valueForKey("spriteframe")->getCString(),
                             description->valueForKey("delayUnits")->floatValue(),
                             static_cast<CCDictionary*>(description->objectForKey("notification")));
        }
        if (frame) {
            collected->addObject(frame);
            // addObject gives the array its own reference; release drops the one from newFrame.
            frame->release();
        }
    }
    return collected;
}

} // namespace

CCAnimationCache::CCAnimationCache() {}

CCAnimationCache::~CCAnimationCache() {}

CCAnimationCache* CCAnimationCache::sharedAnimationCache()
{
    if (!s_pSharedAnimationCache) {
        s_pSharedAnimationCache = new CCAnimationCache();
        s_pSharedAnimationCache->init();
    }
    return s_pSharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache()
{
    // The global is cleared before release, so it never points at a released cache, and the next
    // sharedAnimationCache call makes an empty one.
    CCAnimationCache* cache = s_pSharedAnimationCache;
    s_pSharedAnimationCache = NULL;
    if (cache)
        cache->release();
}

bool CCAnimationCache::init()
{
    m_pAnimations = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    return true;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name)
{
    // Null arguments are ignored; a name already in use gets the new animation in place of the old
    // one.
    if (animation && name)
        m_pAnimations->setObject(animation, name);
}

void CCAnimationCache::removeAnimationByName(const char* name)
{
    if (name)
        m_pAnimations->removeObjectForKey(name);
}

CCAnimation* CCAnimationCache::animationByName(const char* name)
{
    return name ? static_cast<CCAnimation*>(m_pAnimations->objectForKey(name)) : NULL;
}

void CCAnimationCache::addAnimationsWithFile(const char* plist)
{
    if (!plist)
        return;
    CCRefusalCap cap(plist);
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    // Read from the resolved path; it is null when the file cannot be read or parsed.
    CCDictionary* list = CCDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!list) {
        CCLogRefusal(plist, "cannot be read as an animation list");
        return;
    }
    addAnimationsWithDictionary(list, plist);
}

bool CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist)
{
    // Logs name the list file, or a generic label when a dictionary is given directly.
    const char* source = plist ? plist : "animation list";
    CCRefusalCap cap(source);
    CCDictionary* animations = dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey("animations")) : NULL;
    if (!animations) {
        CCLogRefusal(source, "no \"animations\" dictionary");
        return false;
    }

    // Without a properties dictionary, the list is format 1 and no sheets are loaded.
    int version = 1;
    CCObject* propertiesObject = dictionary->objectForKey("properties");
    if (propertiesObject) {
        CCDictionary* properties = dynamic_cast<CCDictionary*>(propertiesObject);
        CCObject* sheetsObject = properties ? properties->objectForKey("spritesheets") : NULL;
        CCArray* sheets = dynamic_cast<CCArray*>(sheetsObject);
        if (!properties || (sheetsObject && !sheets)) {
            CCLogRefusal(source, "\"properties\" is not a dictionary with an array of sprite sheets");
            return false;
        }
        // Sheet names come from the file: they may not lead out of the resource root.
        // Each sheet is loaded once however often the list names it.
        std::vector<std::string> paths;
        // The vector keeps the first-seen order and the set drops repeats: a, b, a loads a and
        // then b.
        std::set<std::string> seen;
        CCObject* item = NULL;
        CCARRAY_FOREACH(sheets, item)
        {
            CCString* name = dynamic_cast<CCString*>(item);
            std::string path;
            // A non-string item leaves the path empty and is refused like a name that leaves the
            // root.
            if (name)
                path = plist ? CCFileUtils::sharedFileUtils()->resolveNameInDataFile(name->m_sString, plist)
                             : CCFileUtils::resolveResourceName(name->m_sString);
            if (path.empty()) {
                CCLogRefusal(source, "sprite sheet name \"%s\" leaves the resource root",
                             name ? name->getCString() : "");
                return false;
            }
            if (seen.insert(path).second)
                paths.push_back(path);
        }
        // The format is read only when properties exists; any value other than 1 or 2 is refused
        // below.
        version = properties->valueForKey("format")->intValue();
        // Sheets load only after every name has passed, so one bad name loads none of them. They
        // load before the entries are read because collectFrames finds frames only in the
        // sprite-frame cache.
        for (const std::string& path : paths)
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path.c_str());
    }

    if (version != 1 && version != 2) {
        CCLogRefusal(source, "unknown animation list format %d", version);
        return false;
    }
    if (!entriesWellFormed(animations, version, source))
        return false;

    CCDictElement* element = NULL;
    CCDICT_FOREACH(animations, element)
    {
        CCDictionary* entry = static_cast<CCDictionary*>(element->getObject());
        // An entry without frames passed the checks and is skipped without a log.
        if (!entry->objectForKey("frames"))
            continue;
        CCArray* frames = collectFrames(entry, version);
        // Without frames an animation has no duration to divide its time by.
        if (frames->count() == 0) {
            CCLogRefusal(source, "no frame of animation \"%s\" is a known sprite frame", element->getStrKey());
            continue;
        }
        if (version == 1) {
            // Format 1: one delay per unit for the whole animation, played once, with the restore
            // flag left false.
            addAnimation(CCAnimation::create(frames, entry->valueForKey("delay")->floatValue(), 1), element->getStrKey());
        } else {
            // Format 2: an empty loops value means one play; delayPerUnit and restoreOriginalFrame
            // come from the entry.
            const CCString* loops = entry->valueForKey("loops");
            // adopt takes the reference from new, so this pointer lets go of it when it leaves
            // scope, after addAnimation has stored the animation.
            CCRefPtr<CCAnimation> animation = CCRefPtr<CCAnimation>::adopt(new CCAnimation());
            animation->initWithAnimationFrames(frames, entry->valueForKey("delayPerUnit")->floatValue(),
                                               loops->length() == 0 ? 1u : static_cast<unsigned int>(loops->intValue()));
            animation->setRestoreOriginalFrame(entry->valueForKey("restoreOriginalFrame")->boolValue());
            addAnimation(animation.get(), element->getStrKey());
        }
    }
    // Returns true once the list has passed its checks, even when some entries were skipped.
    return true;
}

} // namespace cc
