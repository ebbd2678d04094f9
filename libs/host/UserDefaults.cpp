#include "host/UserDefaults.h"

#include <cstdlib>
#include <utility>

#include "host/AtomicFile.h"
#include "host/Paths.h"
#include "host/ReadError.h"

namespace host {
namespace {

// A plain pointer, never a static object: it must still be usable from the atexit
// handler whatever order static destructors run in. The lock keeps a flush from another
// thread off a store being replaced; it is never freed, for the same reason.
UserDefaults* g_standard = nullptr;
std::mutex& standardMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
bool g_exitHookInstalled = false;

void flushAtExit() { UserDefaults::persistStandard(); }

} // namespace

UserDefaults::UserDefaults(std::string path) : m_path(std::move(path))
{
    // A save cut short by a kill leaves its temporary file, which holds the settings.
    removeStaleTemporaryFiles(m_path);
    PlistValue root;
    if (readPropertyList(m_path, root, FileAccess::Private)) {
        if (root.type == PlistValue::Type::Dictionary) {
            for (auto& entry : root.entries)
                m_values[entry.first] = std::move(entry.second);
        } else {
            m_loadError = "not a dictionary";
        }
    } else if (isRegularFile(m_path) || readError() != "not found") {
        m_loadError = readError();
    }
}

UserDefaults::~UserDefaults() { flush(); }

UserDefaults& UserDefaults::standard()
{
    std::lock_guard<std::mutex> lock(standardMutex());
    if (!g_standard) {
        g_standard = new UserDefaults(Paths::dataDir() + standardFileName());
        if (!g_exitHookInstalled) {
            std::atexit(flushAtExit);
            g_exitHookInstalled = true;
        }
    }
    return *g_standard;
}

void UserDefaults::persistStandard()
{
    std::lock_guard<std::mutex> lock(standardMutex());
    if (g_standard)
        g_standard->flush();
}

void UserDefaults::resetStandard()
{
    std::lock_guard<std::mutex> lock(standardMutex());
    delete g_standard;
    g_standard = nullptr;
}

const char* UserDefaults::standardFileName() { return "UserDefaults.plist"; }

const PlistValue* UserDefaults::object(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

void UserDefaults::setObject(const std::string& key, PlistValue value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[key] = std::move(value);
    m_dirty = true;
}

void UserDefaults::removeObject(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_values.erase(key) != 0)
        m_dirty = true;
}

bool UserDefaults::flush()
{
    // Held to the end: two flushes never write the file at once, and no change lands
    // between the values read and the file written.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dirty)
        return true;
    PlistValue root = PlistValue::makeDictionary();
    root.entries.reserve(m_values.size());
    for (const auto& entry : m_values)
        root.entries.emplace_back(entry.first, entry.second);
    size_t slash = m_path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        Paths::makeDirs(m_path.substr(0, slash), Paths::kPrivateFolderMode);  // it may have been removed meanwhile
    // Owner-only: the store holds the login.
    if (!writePropertyList(m_path, root, PlistFormat::Xml, 0600))
        return false;
    m_dirty = false;
    return true;
}

} // namespace host
