/*
 * CCDictionary keeps CCDictElement entries in a uthash table headed by m_pElements. Each entry
 * holds its own key and a CCRefPtr to the value. The first successful setObject fixes whether keys
 * are strings or ints, and every lookup, store and removal of the other kind is refused. Stores
 * look the key up first, then either add a new entry or remove the old one and add again. Deleting
 * an entry releases its value through the CCRefPtr.
 */
#include "cocoa/CCDictionary.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
// The file factories read through file lookup, a layer above: the one place the object
// model reaches up, since these factories take resource names.
#include "platform/CCFileUtils.h"

// A table starts with 8 buckets rather than the header's 32: most dictionaries hold a
// few entries (a layout's timeline keeps two for every animated node), and 32 buckets
// are 512 bytes each had to clear and keep in the cache. The table still doubles once
// a chain reaches the header's threshold.
#undef HASH_INITIAL_NUM_BUCKETS
#undef HASH_INITIAL_NUM_BUCKETS_LOG2
#define HASH_INITIAL_NUM_BUCKETS 8U
#define HASH_INITIAL_NUM_BUCKETS_LOG2 3U

namespace cc {

// The key text is moved into the entry and m_iKey stays 0, which getIntKey reports for string
// keys.
CCDictElement::CCDictElement(std::string&& key, CCObject* pObject)
    : hh()
    , m_strKey(std::move(key))
    , m_iKey(0)
    , m_pObject(pObject)
{
}

CCDictElement::CCDictElement(int iKey, CCObject* pObject)
    : hh()
    , m_iKey(iKey)
    , m_pObject(pObject)
{
}

// The key kind stays unknown until the first non-null setObject.
CCDictionary::CCDictionary()
    : m_pElements(NULL)
    , m_eDictType(kCCDictUnknown)
{
}

CCDictionary::~CCDictionary()
{
    // Destroying the dictionary releases every value through removeAllObjects.
    removeAllObjects();
}

CCDictionary* CCDictionary::create()
{
    CCDictionary* pRet = new CCDictionary();
    pRet->autorelease();
    return pRet;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* srcDict)
{
    CCObject* pCopy = srcDict->copy();
    if (pCopy == NULL) return NULL;
    pCopy->autorelease();
    return static_cast<CCDictionary*>(pCopy);
}

// Null names are refused here rather than passed on; the caller owns a non-null result.
CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* pFileName)
{
    if (pFileName == NULL) return NULL;
    return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName);
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName)
{
    CCDictionary* pRet = createWithContentsOfFileThreadSafe(pFileName);
    // Only a real result is autoreleased; a failed read returns null untouched.
    if (pRet) pRet->autorelease();
    return pRet;
}

bool CCDictionary::writeToFile(const char* fullPath)
{
    if (fullPath == NULL) return false;
    return CCFileUtils::sharedFileUtils()->writeToFile(this, fullPath);
}

unsigned int CCDictionary::count() const
{
    return HASH_COUNT(m_pElements);
}

CCDictElement* CCDictionary::findStr(const std::string& key) const
{
    CCDictElement* pElement = NULL;
    // The hash covers the key's bytes, size() of them without a terminator, so any embedded null
    // characters count as part of the key.
    HASH_FIND(hh, m_pElements, key.data(), static_cast<unsigned>(key.size()), pElement);
    return pElement;
}

CCDictElement* CCDictionary::findInt(int key) const
{
    CCDictElement* pElement = NULL;
    // An integer key is hashed as its raw sizeof(int) bytes, matching how setObjectUnSafe stores
    // it.
    HASH_FIND(hh, m_pElements, &key, sizeof(key), pElement);
    return pElement;
}

CCArray* CCDictionary::allKeys()
{
    unsigned int n = count();
    // An empty dictionary yields null rather than an empty array.
    if (n == 0) return NULL;
    CCArray* pArray = CCArray::createWithCapacity(n);
    for (CCDictElement* e = m_pElements; e != NULL; e = e->next()) {
        CCObject* pKey = (m_eDictType == kCCDictInt) ? static_cast<CCObject*>(new CCInteger(e->m_iKey))
                                                     : static_cast<CCObject*>(new CCString(e->m_strKey));
        pArray->addObject(pKey);
        // The new key object's own reference is dropped so that the array holds the only one.
        pKey->release();
    }
    return pArray;
}

CCArray* CCDictionary::allKeysForObject(CCObject* object)
{
    // Null only when the dictionary is empty; when no value matches, the result is an empty array.
    // Values are matched by pointer, not by content.
    if (count() == 0) return NULL;
    CCArray* pArray = CCArray::create();
    for (CCDictElement* e = m_pElements; e != NULL; e = e->next()) {
        if (e->getObject() != object) continue;
        CCObject* pKey = (m_eDictType == kCCDictInt) ? static_cast<CCObject*>(new CCInteger(e->m_iKey))
                                                     : static_cast<CCObject*>(new CCString(e->m_strKey));
        pArray->addObject(pKey);
        pKey->release();
    }
    return pArray;
}

CCObject* CCDictionary::objectForKey(const std::string& key)
{
    // A lookup of the wrong key kind returns null without searching.
    if (m_eDictType != kCCDictStr) return NULL;
    CCDictElement* pElement = findStr(key);
    return pElement ? pElement->getObject() : NULL;
}

CCObject* CCDictionary::objectForKey(long key)
{
    if (m_eDictType != kCCDictInt) return NULL;
    // The long key is narrowed to int the same way setObject narrows it, so stores and lookups
    // agree.
    CCDictElement* pElement = findInt(static_cast<int>(key));
    return pElement ? pElement->getObject() : NULL;
}

const CCString* CCDictionary::valueForKey(const std::string& key)
{
    CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
    if (pStr == NULL) {
        // A missing key and a value that is not a CCString both give an autoreleased empty string.
        pStr = CCString::create("");
    }
    return pStr;
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key)
{
    // The key is copied once here and handed to the overload that takes ownership of it.
    if (pObject != NULL)
        setObject(pObject, std::string(key));
}

void CCDictionary::setObject(CCObject* pObject, std::string&& key)
{
    if (pObject == NULL) return;
    // The first store fixes the kind. For example, after setObject(o, "a"), setObject(o, 5L) does
    // nothing.
    if (m_eDictType == kCCDictUnknown) {
        m_eDictType = kCCDictStr;
    } else if (m_eDictType != kCCDictStr) {
        return;
    }

    // The lookup runs before key is moved from, so key is still whole for both branches below.
    CCDictElement* pElement = findStr(key);
    if (pElement == NULL) {
        // Storing the object already under the key falls through both branches and leaves its
        // position unchanged.
        setObjectUnSafe(pObject, std::move(key));
    } else if (pElement->getObject() != pObject) {
        // Keep the old value alive until the new entry is in.
        CCRefPtr<CCObject> old(pElement->getObject());
        removeElement(pElement);
        setObjectUnSafe(pObject, std::move(key));
    }
}

void CCDictionary::setObject(CCObject* pObject, long key)
{
    if (pObject == NULL) return;
    if (m_eDictType == kCCDictUnknown) {
        m_eDictType = kCCDictInt;
    } else if (m_eDictType != kCCDictInt) {
        return;
    }

    // The key is narrowed once and the same int is used for lookup and insert.
    const int iKey = static_cast<int>(key);
    CCDictElement* pElement = findInt(iKey);
    if (pElement == NULL) {
        setObjectUnSafe(pObject, iKey);
    } else if (pElement->getObject() != pObject) {
        CCRefPtr<CCObject> old(pElement->getObject());
        removeElement(pElement);
        setObjectUnSafe(pObject, iKey);
    }
}

void CCDictionary::setObjectUnSafe(CCObject* pObject, std::string&& key)
{
    // The table's key pointer points into the entry's own string, so the key bytes live exactly as
    // long as the entry.
    CCDictElement* pElement = new CCDictElement(std::move(key), pObject);
    // HASH_ADD_KEYPTR adds without checking for an existing key. Every caller looks the key up
    // first; otherwise one key would hold two entries.
    HASH_ADD_KEYPTR(hh, m_pElements, pElement->m_strKey.data(),
                    static_cast<unsigned>(pElement->m_strKey.size()), pElement);
}

void CCDictionary::setObjectUnSafe(CCObject* pObject, int key)
{
    CCDictElement* pElement = new CCDictElement(key, pObject);
    // The key pointer is likewise the entry's own m_iKey.
    HASH_ADD_KEYPTR(hh, m_pElements, &pElement->m_iKey, sizeof(pElement->m_iKey), pElement);
}

void CCDictionary::removeElement(CCDictElement* pElement)
{
    // The entry is unlinked before it is deleted. Deleting it destroys its CCRefPtr, which
    // releases the value.
    HASH_DEL(m_pElements, pElement);
    delete pElement;
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    if (m_eDictType != kCCDictStr) return;
    CCDictElement* pElement = findStr(key);
    // A missing key is a no-op.
    if (pElement) removeElement(pElement);
}

void CCDictionary::removeObjectForKey(long key)
{
    if (m_eDictType != kCCDictInt) return;
    CCDictElement* pElement = findInt(static_cast<int>(key));
    if (pElement) removeElement(pElement);
}

void CCDictionary::removeObjectForElememt(CCDictElement* pElement)
{
    if (pElement) removeElement(pElement);
}

void CCDictionary::removeObjectsForKeys(CCArray* pKeyArray)
{
    if (pKeyArray == NULL) return;
    const unsigned int n = pKeyArray->count();
    for (unsigned int i = 0; i < n; ++i) {
        // Only CCString keys are used, and other objects in the array are skipped. So this never
        // removes anything from an integer-keyed dictionary.
        CCString* pKey = dynamic_cast<CCString*>(pKeyArray->objectAtIndex(i));
        if (pKey) removeObjectForKey(pKey->m_sString);
    }
}

void CCDictionary::removeAllObjects()
{
    // Always take the current head: a released value's destructor may remove other
    // entries, so a pointer to the next entry read beforehand could dangle.
    while (m_pElements != NULL) {
        removeElement(m_pElements);
    }
}

CCObject* CCDictionary::copyWithZone(CCZone* pZone)
{
    (void)pZone;
    // The copy takes its key kind from its first successful setObject. If no value can be copied,
    // it stays empty with kind unknown.
    CCDictionary* pNewDict = new CCDictionary();
    for (CCDictElement* e = m_pElements; e != NULL; e = e->next()) {
        CCObject* pCopy = e->getObject()->copy();
        // A value that cannot be copied is left out rather than stored as null.
        if (pCopy == NULL) continue;
        if (m_eDictType == kCCDictInt) {
            // The int key is widened back to long; the overload narrows it again to the same
            // value.
            pNewDict->setObject(pCopy, static_cast<long>(e->m_iKey));
        } else {
            pNewDict->setObject(pCopy, e->m_strKey);
        }
        // The new dictionary holds its own reference to the copy, so the copy's initial one is
        // dropped.
        pCopy->release();
    }
    return pNewDict;
}

void CCDictionary::acceptVisitor(CCDataVisitor& visitor)
{
    // Overload resolution picks visit(const CCDictionary*) at compile time.
    visitor.visit(this);
}

} // namespace cc
