#include "Network/LoginData.h"

#include "Helper/QuvUtils.h"
#include "host/AtomicFile.h"
#include "host/PropertyList.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

using namespace cc;

namespace {

const char* const kPlatformKey = "PLATFORM_TYPE";
const char* const kUidKey = "PLATFORM_UID";
const char* const kNicknameKey = "PLATFORM_NICKNAME";

const CCString* stringFor(CCDictionary* dict, const char* key)
{
    return dynamic_cast<const CCString*>(dict->objectForKey(key));
}

} // namespace

LoginData::LoginData() : m_platform(QUV_PLATFORM_AD), m_loaded(false)
{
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
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    if (!files->isFileExist(path))
        return;
    CCRefPtr<CCDictionary> dict = CCRefPtr<CCDictionary>::adopt(files->createCCDictionaryWithContentsOfFile(path));
    if (!dict) {
        CCLogRefusal(path, "not a readable property list; keeping the device identity");
        return;
    }
    m_loaded = true;
    if (const CCString* platform = stringFor(dict.get(), kPlatformKey))
        m_platform = static_cast<QUV_PLATFORM>(platform->intValue());
    if (const CCString* uid = stringFor(dict.get(), kUidKey))
        m_uid = uid->m_sString;
    // Only the social platforms have a nickname.
    if (m_platform >= QUV_PLATFORM_QQ) {
        if (const CCString* nickname = stringFor(dict.get(), kNicknameKey))
            m_nickname = nickname->m_sString;
    }
}

bool LoginData::writeCache() const
{
    host::PlistValue root = host::PlistValue::makeDictionary();
    root.entries.emplace_back(kPlatformKey, host::PlistValue::makeString(std::to_string(static_cast<int>(m_platform))));
    root.entries.emplace_back(kUidKey, host::PlistValue::makeString(m_uid));
    root.entries.emplace_back(kNicknameKey, host::PlistValue::makeString(m_nickname));
    std::string bytes;
    const std::string path = getFilePath();
    if (!host::serializePropertyList(root, host::PlistFormat::Xml, bytes) ||
        !host::writeFileAtomically(path, bytes.data(), bytes.size(), 0600)) {
        CCLogRefusal(path, "could not be written");
        return false;
    }
    return true;
}

void LoginData::setData(QUV_PLATFORM platform, const char* uid, const char* nickname)
{
    m_platform = platform;
    m_uid = uid ? uid : "";
    m_nickname = nickname ? nickname : "";
}

bool LoginData::cacheData(QUV_PLATFORM platform, const char* uid, const char* nickname)
{
    setData(platform, uid, nickname);
    return writeCache();
}
