#include "support/user_default/CCUserDefault.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <tinyxml2.h>

#include "host/AtomicFile.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "host/UserDefaults.h"
#include "support/ccLog.h"

namespace cc {
namespace {

using Document = std::unique_ptr<tinyxml2::XMLDocument>;

// The legacy file held a few small settings; anything far larger is not one.
constexpr size_t kMaxLegacyFileSize = 16u << 20;

void logLine(const char* text)
{
    std::string line(text);
    line += '\n';
    host::Log::write(host::Log::Level::Warning, line);
}

// The legacy element for key, or null; doc receives the parsed file when one was read.
tinyxml2::XMLElement* legacyElementForKey(const char* key, Document& doc)
{
    doc.reset();
    if (!key || !CCUserDefault::isXMLFileExist())
        return nullptr;

    const std::string& path = CCUserDefault::getXMLFilePath();
    std::string data;
    if (!host::readRegularFile(path, kMaxLegacyFileSize, data)) {
        logLine("can not read xml file");
        return nullptr;
    }
    doc.reset(new tinyxml2::XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE));
    doc->Parse(data.data(), data.size());

    tinyxml2::XMLElement* root = doc->FirstChildElement();
    if (!root) {
        logLine("read root node error");
        doc.reset();
        return nullptr;
    }
    tinyxml2::XMLElement* element = root->FirstChildElement();
    if (!element) {
        std::remove(path.c_str());
        doc.reset();
        return nullptr;
    }
    for (; element; element = element->NextSiblingElement()) {
        if (std::strcmp(element->Name(), key) == 0)
            return element;
    }
    return nullptr;
}

// Removes the element and saves the document back. The save goes through a temporary
// file, so a crash cannot leave the remaining legacy values half written, and is for the
// owner only, as the store is: they are the same settings.
void deleteLegacyElement(Document& doc, tinyxml2::XMLElement* element)
{
    if (!doc || !element)
        return;
    doc->DeleteNode(element);
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc->Print(&printer);
    host::writeFileAtomically(CCUserDefault::getXMLFilePath(), printer.CStr(),
                              static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0), 0600);
    doc.reset();
}

// The leading decimal integer of the text, as atoi reads it but clamped instead of
// overflowing.
int decimalValue(const char* text)
{
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The settings store; a settings file it could not read is reported once.
host::UserDefaults& store()
{
    host::UserDefaults& settings = host::UserDefaults::standard();
    const std::string unread = settings.takeLoadError();
    if (!unread.empty())
        CCLogRefusal(settings.path(), "settings not read, starting empty: %s", unread.c_str());
    return settings;
}

// Moves the key's legacy value, if it has one, into the store: onto disk before the
// legacy copy is removed, so a crash in between cannot lose it. An entry without a
// value is only removed.
template <class Convert>
void migrateLegacyValue(const char* key, Convert convert)
{
    Document doc;
    tinyxml2::XMLElement* element = legacyElementForKey(key, doc);
    if (!element)
        return;
    if (const tinyxml2::XMLNode* content = element->FirstChild()) {
        store().setObject(key, convert(content->Value()));
        store().flush();
    }
    deleteLegacyElement(doc, element);
}

void removeLegacyValue(const char* key)
{
    Document doc;
    deleteLegacyElement(doc, legacyElementForKey(key, doc));
}

} // namespace

CCUserDefault* CCUserDefault::m_spUserDefault = nullptr;
std::string CCUserDefault::m_sFilePath;
bool CCUserDefault::m_sbIsFilePathInitialized = false;

CCUserDefault::CCUserDefault() {}

CCUserDefault::~CCUserDefault() {}

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    initXMLFilePath();
    if (!m_spUserDefault)
        m_spUserDefault = new CCUserDefault();
    return m_spUserDefault;
}

void CCUserDefault::purgeSharedUserDefault()
{
    delete m_spUserDefault;
    m_spUserDefault = nullptr;
    m_sbIsFilePathInitialized = false;
}

void CCUserDefault::initXMLFilePath()
{
    if (!m_sbIsFilePathInitialized) {
        m_sFilePath = host::Paths::cacheDir() + "UserDefault.xml";
        m_sbIsFilePathInitialized = true;
    }
}

const std::string& CCUserDefault::getXMLFilePath() { return m_sFilePath; }

bool CCUserDefault::isXMLFileExist()
{
    struct stat info;
    if (m_sFilePath.empty() || stat(m_sFilePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    FILE* file = std::fopen(m_sFilePath.c_str(), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue)
{
    if (!pKey)
        return defaultValue;
    migrateLegacyValue(pKey, [](const char* text) {
        return host::PlistValue::makeBoolean(text && std::strcmp(text, "true") == 0);
    });
    const host::PlistValue* object = store().object(pKey);
    return object ? host::boolValue(*object) : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* pKey, int defaultValue)
{
    if (!pKey)
        return defaultValue;
    migrateLegacyValue(pKey, [](const char* text) { return host::PlistValue::makeInteger(text ? decimalValue(text) : 0); });
    const host::PlistValue* object = store().object(pKey);
    return object ? host::intValue(*object) : defaultValue;
}

void CCUserDefault::setBoolForKey(const char* pKey, bool value)
{
    if (!pKey)
        return;
    removeLegacyValue(pKey);
    store().setObject(pKey, host::PlistValue::makeBoolean(value));
}

void CCUserDefault::setIntegerForKey(const char* pKey, int value)
{
    if (!pKey)
        return;
    removeLegacyValue(pKey);
    store().setObject(pKey, host::PlistValue::makeInteger(value));
}

void CCUserDefault::setStringForKey(const char* pKey, const std::string& value)
{
    if (!pKey)
        return;
    removeLegacyValue(pKey);
    store().setObject(pKey, host::PlistValue::makeString(value));
}

void CCUserDefault::flush() { store().flush(); }

} // namespace cc
