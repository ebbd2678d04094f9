#pragma once

#include "host/PropertyList.h"
#include "platform/CCFileUtils.h"

namespace cc {

// The platform file utilities: the resource root stands in for the application
// bundle, the host's data folder for the writable folder, and property lists are read
// and written through the host.
class CCFileUtilsLinux : public CCFileUtils {
public:
    CCFileUtilsLinux();
    virtual ~CCFileUtilsLinux();

    // The host's data folder, ending with "/".
    virtual std::string getWritablePath();
    // Absolute paths are tested as they are; relative ones inside the resource root.
    // Only regular files exist: a folder is not a file.
    virtual bool isFileExist(const std::string& strFilePath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

protected:
    // Relative search paths are folders of the resource root.
    virtual std::string fullPathOfSearchPath(const std::string& searchPath);

    // Every leaf becomes a CCString (numbers as their decimal text, booleans "1"/"0");
    // data, dates and other values are dropped. Null when the file cannot be read as
    // a dictionary.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    // Writes dictionaries, arrays and strings (other objects are dropped) as an XML
    // property list, atomically. False when the file could not be written.
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    // Never null: an empty array when the file cannot be read as an array.
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

private:
    // Reads the named list with a root of the given type; a refusal is logged.
    bool readList(const std::string& filename, host::PlistValue::Type rootType, host::PlistValue& root);
};

} // namespace cc
