/*
 * Holds the sign-in identity. It starts from the device's identity and is replaced by the saved
 * property list when readCache finds a readable dictionary. setData and cacheData overwrite all
 * three fields, and writeCache saves them as strings. Only a parsed dictionary sets m_loaded, so a
 * failed read can be tried again, but after one success readCache does nothing.
 */
#include "Network/LoginData.h"

#include "Helper/QuvUtils.h"
#include "host/AtomicFile.h"
#include "host/PropertyList.h"
#include "host/ReadError.h"
#include "platform/CCCommon.h"

using namespace cc;

namespace {

// readCache and writeCache must share these keys, or a saved identity would not be read back.
const char* const kPlatformKey = "PLATFORM_TYPE";
const char* const kUidKey = "PLATFORM_UID";
const char* const kNicknameKey = "PLATFORM_NICKNAME";

// The key's value when it is a string or a number (its last entry, as the engine's
// dictionaries keep), or null.
const host::PlistValue* stringFor(const host::PlistValue& dict, const char* key)
{
    const host::PlistValue* found = nullptr;
    for (const auto& entry : dict.entries)
        if (entry.first == key)
            found = &entry.second;
    using Type = host::PlistValue::Type;
    // Booleans pass as well. A value of any other type, such as a nested dictionary, counts as
    // missing, so the field keeps its current value.
    if (!found || (found->type != Type::String && found->type != Type::Integer && found->type != Type::Real &&
                   found->type != Type::Boolean))
        return nullptr;
    return found;
}

} // namespace

LoginData::LoginData() : m_platform(QUV_PLATFORM_AD), m_loaded(false)
{
    // device.first is the platform number and device.second the uid; both stay unless a readable
    // file replaces them.
    const QuvDeviceIdentity device = QuvUtils::getDebugDeviceIDString(QuvUtils::isDebugDeviceEnabled());
    m_platform = static_cast<QUV_PLATFORM>(device.first);
    m_uid = device.second;
}

std::string LoginData::getFilePath() { return QuvUtils::getLoginDataFileFullPath(); }

void LoginData::readCache()
{
    if (m_loaded)
        return;
    const std::string path = getFilePath();
    // The login is private: read only as itself, and made owner-only when it was not.
    host::PlistValue dict;
    // A missing file is the normal first launch and is not logged. Any other failure is logged,
    // and the identity is kept.
    if (!host::readPropertyList(path, dict, host::FileAccess::Private)) {
        if (host::readError() != "not found")
            CCLogRefusal(path, "not a readable property list (%s); keeping the device identity",
                         host::readError().c_str());
        return;
    }
    if (dict.type != host::PlistValue::Type::Dictionary) {
        CCLogRefusal(path, "not a dictionary; keeping the device identity");
        return;
    }
    // Set before any key is read, so a dictionary lacking every key still counts as loaded and
    // blocks later reads.
    m_loaded = true;
    if (const host::PlistValue* platform = stringFor(dict, kPlatformKey))
        m_platform = static_cast<QUV_PLATFORM>(host::intValue(*platform));
    if (const host::PlistValue* uid = stringFor(dict, kUidKey))
        m_uid = host::stringValue(*uid);
    // Only the social platforms have a nickname.
    if (m_platform >= QUV_PLATFORM_QQ) {
        if (const host::PlistValue* nickname = stringFor(dict, kNicknameKey))
            m_nickname = host::stringValue(*nickname);
    }
}

bool LoginData::writeCache() const
{
    host::PlistValue root = host::PlistValue::makeDictionary();
    // The platform is saved as decimal text; readCache accepts a string value for it.
    root.entries.emplace_back(kPlatformKey, host::PlistValue::makeString(std::to_string(static_cast<int>(m_platform))));
    root.entries.emplace_back(kUidKey, host::PlistValue::makeString(m_uid));
    // The nickname is written even when it is empty or the platform is not social; readCache skips
    // it for those platforms.
    root.entries.emplace_back(kNicknameKey, host::PlistValue::makeString(m_nickname));
    // Owner-only: it is the account's credential. A failure is told by the writer.
    return host::writePropertyList(getFilePath(), root, host::PlistFormat::Xml, 0600);
}

void LoginData::setData(QUV_PLATFORM platform, const char* uid, const char* nickname)
{
    m_platform = platform;
    // A null uid or nickname becomes an empty string.
    m_uid = uid ? uid : "";
    m_nickname = nickname ? nickname : "";
}

bool LoginData::cacheData(QUV_PLATFORM platform, const char* uid, const char* nickname)
{
    setData(platform, uid, nickname);
    return writeCache();
}
