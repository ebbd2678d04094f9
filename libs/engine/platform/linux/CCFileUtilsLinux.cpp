/*
 * Maps the engine's file utilities onto the host. Relative names resolve inside the resource root,
 * and only regular files count as found. Property lists are read by the host into a PlistValue
 * tree, checked for the expected root type, then moved into CCDictionary, CCArray and CCString
 * objects. Writing runs the other way: engine objects are converted to a PlistValue tree with a
 * depth bound, then written as XML by the host.
 */
#include "platform/linux/CCFileUtilsLinux.h"

#include <algorithm>
#include <utility>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "support/ccLog.h"
#include "host/AtomicFile.h"
#include "host/Paths.h"
#include "host/PropertyList.h"
#include "host/ReadError.h"

namespace cc {
namespace {

// The bundle look-up: a file of that name in that folder of the resource root.
std::string resourcePath(const std::string& directory, const std::string& file)
{
    // An empty file name gives the empty string, the same "not found" answer as a missing file.
    if (file.empty())
        return std::string();
    std::string path = host::Paths::resourceRoot() + directory;
    // A slash is added only when the folder is non-empty and lacks one. ("img", "a.png") gives
    // root + "img/a.png", and ("", "a.png") gives root + "a.png".
    if (!directory.empty() && directory.back() != '/')
        path += '/';
    path += file;
    // Folders and missing paths both give the empty string.
    return host::isRegularFile(path) ? path : std::string();
}

CCObject* createObject(host::PlistValue& value);

// The conversions take the value tree apart as they go: its texts move into the engine's
// objects rather than being copied.
CCDictionary* createDictionary(host::PlistValue& value)
{
    CCDictionary* dict = new CCDictionary();
    for (auto& entry : value.entries) {
        // Values with no engine form are skipped, so the dictionary can hold fewer keys than the
        // file.
        CCObject* child = createObject(entry.second);
        if (!child)
            continue;
        dict->setObject(child, std::move(entry.first));
        // Releasing the creation reference leaves the child's lifetime with the container.
        child->release();
    }
    return dict;
}

CCArray* createArray(host::PlistValue& value)
{
    // The capacity is at least 1, so an empty list asks for one slot rather than zero.
    CCArray* array = new CCArray(static_cast<unsigned int>(std::max<size_t>(value.items.size(), 1)));
    for (host::PlistValue& item : value.items) {
        CCObject* child = createObject(item);
        if (!child)
            continue;
        array->addObject(child);
        child->release();
    }
    return array;
}

// A new object (reference count 1) for a property-list value, or null for a value
// that has no engine form. The host reader has already bounded the depth.
CCObject* createObject(host::PlistValue& value)
{
    using Type = host::PlistValue::Type;
    switch (value.type) {
    case Type::Dictionary:
        return createDictionary(value);
    case Type::Array:
        return createArray(value);
    case Type::String:
        // The text is moved out of the tree, not copied; the tree is not used afterwards.
        return new CCString(std::move(value.text));
    case Type::Integer:
    case Type::Real:
    case Type::Boolean:
        return new CCString(host::stringValue(value));
    // Data, dates and any other type return null, and the caller drops them.
    default:
        return nullptr;
    }
}

bool convertForWriting(CCObject* object, int depth, host::PlistValue& out);

bool convertDictionary(CCDictionary* dict, int depth, host::PlistValue& out)
{
    // The output always becomes a dictionary, even when every child is dropped, so an empty
    // dictionary is written as an empty one.
    out = host::PlistValue::makeDictionary();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element)
    {
        host::PlistValue child;
        if (convertForWriting(element->getObject(), depth + 1, child))
            out.entries.emplace_back(element->getStrKeyString(), std::move(child));
    }
    return true;
}

// False for objects that are not written (null, boxed numbers, nodes, ...) and for
// containers nested beyond what a reader accepts back.
bool convertForWriting(CCObject* object, int depth, host::PlistValue& out)
{
    // The root counts as depth 1 and its children as 2. Any value deeper than host::kMaxPlistDepth
    // is dropped together with everything under it.
    if (!object || depth > host::kMaxPlistDepth)
        return false;
    if (CCDictionary* dict = dynamic_cast<CCDictionary*>(object))
        return convertDictionary(dict, depth, out);
    if (CCString* text = dynamic_cast<CCString*>(object)) {
        out = host::PlistValue::makeString(text->m_sString);
        return true;
    }
    if (CCArray* array = dynamic_cast<CCArray*>(object)) {
        out = host::PlistValue::makeArray();
        CCObject* item = nullptr;
        CCARRAY_FOREACH(array, item)
        {
            host::PlistValue child;
            if (convertForWriting(item, depth + 1, child))
                out.items.push_back(std::move(child));
        }
        return true;
    }
    // Every other class returns false, so its parent leaves it out.
    return false;
}

} // namespace

CCFileUtilsLinux::CCFileUtilsLinux() {}

CCFileUtilsLinux::~CCFileUtilsLinux() {}

std::string CCFileUtilsLinux::getWritablePath() { return host::Paths::dataDir(); }

bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    if (strFilePath.empty())
        return false;
    // Absolute paths are tested as given and never looked up in the resources.
    if (strFilePath[0] == '/')
        return host::isRegularFile(strFilePath);
    // "ui/btn.png" is split into ("ui/", "btn.png"), and "btn.png" alone into ("", "btn.png").
    // "ui/" ends with an empty file name, so it is not found.
    size_t slash = strFilePath.rfind('/');
    if (slash == std::string::npos)
        return !resourcePath("", strFilePath).empty();
    return !resourcePath(strFilePath.substr(0, slash + 1), strFilePath.substr(slash + 1)).empty();
}


std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    // An absolute folder is joined as given, with no slash added, so it must already end with '/'.
    if (!strDirectory.empty() && strDirectory[0] == '/') {
        std::string path = strDirectory + strFilename;
        return host::isRegularFile(path) ? path : std::string();
    }
    return resourcePath(strDirectory, strFilename);
}

std::string CCFileUtilsLinux::fullPathOfSearchPath(const std::string& searchPath)
{
    // An absolute search path is returned unchanged, without a trailing slash being added.
    if (isAbsolutePath(searchPath))
        return searchPath;
    std::string path = host::Paths::resourceRoot() + searchPath;
    // "res" becomes root + "res/", so file names can be appended directly.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename)
{
    host::PlistValue root;
    if (!readList(filename, host::PlistValue::Type::Dictionary, root))
        return nullptr;
    // The tree's texts move into the new objects.
    return createDictionary(root);
}

bool CCFileUtilsLinux::writeToFile(CCDictionary* dict, const std::string& fullPath)
{
    if (!dict)
        return false;
    host::PlistValue root;
    // The root starts at depth 1; only the host's write result decides success.
    convertDictionary(dict, 1, root);
    return host::writePropertyList(fullPath, root, host::PlistFormat::Xml);
}

CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename)
{
    host::PlistValue root;
    if (readList(filename, host::PlistValue::Type::Array, root))
        return createArray(root);
    // Any read failure gives a new empty array, never null.
    return new CCArray();
}

bool CCFileUtilsLinux::readList(const std::string& filename, host::PlistValue::Type rootType, host::PlistValue& root)
{
    // A result that is not an absolute path is taken as "not found".
    const std::string fullPath = fullPathForFilename(filename);
    if (!isAbsolutePath(fullPath)) {
        CCLogRefusal(fullPath, "not found");
        return false;
    }
    if (!host::readPropertyList(fullPath, root)) {
        CCLogRefusal(fullPath, "property list refused: %s", host::readError().c_str());
        return false;
    }
    // A list that parses but has the wrong root type is refused, just like an unreadable one.
    if (root.type != rootType) {
        CCLogRefusal(fullPath, rootType == host::PlistValue::Type::Array ? "property list is not an array"
                                                                         : "property list is not a dictionary");
        return false;
    }
    return true;
}

} // namespace cc
