#pragma once

#include <string>

#include <uthash.h>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCArray;
class CCString;

// One entry of a dictionary: a string or an integer key and the retained object.
class CCDictElement {
public:
    // The key text (empty for an integer key), kept whole whatever its length.
    const char* getStrKey() const { return m_strKey.c_str(); }
    const std::string& getStrKeyString() const { return m_strKey; }
    // The integer key (0 for a string key).
    int getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject.get(); }
    // The next entry in insertion order, or null.
    CCDictElement* next() const { return static_cast<CCDictElement*>(hh.next); }

    UT_hash_handle hh;

private:
    CCDictElement(std::string&& key, CCObject* pObject);
    CCDictElement(int iKey, CCObject* pObject);
    CCDictElement(const CCDictElement&) = delete;
    CCDictElement& operator=(const CCDictElement&) = delete;

    std::string m_strKey;
    int m_iKey;
    CCRefPtr<CCObject> m_pObject;

    friend class CCDictionary;
};

// Maps string keys or integer keys (never both) to retained objects; iterated in
// insertion order.
class CCDictionary : public CCObject {
public:
    enum CCDictType {
        kCCDictUnknown = 0,
        kCCDictStr,
        kCCDictInt
    };

    CCDictionary();
    virtual ~CCDictionary();

    static CCDictionary* create();
    // A deep copy of srcDict (each value's copy()), autoreleased.
    static CCDictionary* createWithDictionary(CCDictionary* srcDict);
    // A property-list file read into a dictionary; null when it cannot be read.
    static CCDictionary* createWithContentsOfFile(const char* pFileName);
    // The same without the autorelease pool: the caller owns the result.
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);

    bool writeToFile(const char* fullPath);

    unsigned int count() const;
    CCDictType getKeyType() const { return m_eDictType; }

    // Null when empty; otherwise new key objects (CCString or CCInteger) in insertion order.
    CCArray* allKeys();
    CCArray* allKeysForObject(CCObject* object);

    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(long key);
    // The CCString under key, or a new empty one; never null.
    const CCString* valueForKey(const std::string& key);

    // Replacing a value moves its key to the end of the iteration order.
    // A key of the other kind than the dictionary's is refused.
    void setObject(CCObject* pObject, const std::string& key);
    // The same, keeping the key's text rather than a copy of it.
    void setObject(CCObject* pObject, std::string&& key);
    void setObject(CCObject* pObject, long key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(long key);
    void removeObjectsForKeys(CCArray* pKeyArray);
    // Removes an entry met while walking this dictionary, releasing its object.
    void removeObjectForElememt(CCDictElement* pElement);
    void removeAllObjects();

    // The first entry in insertion order, or null; walk on with next().
    CCDictElement* firstElement() const { return m_pElements; }

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void acceptVisitor(CCDataVisitor& visitor);

    // Head of the hash table (null when empty).
    CCDictElement* m_pElements;

private:
    CCDictionary(const CCDictionary&) = delete;
    CCDictionary& operator=(const CCDictionary&) = delete;

    void setObjectUnSafe(CCObject* pObject, std::string&& key);
    void setObjectUnSafe(CCObject* pObject, int key);
    CCDictElement* findStr(const std::string& key) const;
    CCDictElement* findInt(int key) const;
    void removeElement(CCDictElement* pElement);

    CCDictType m_eDictType;
};

} // namespace cc

// Walks the entries in insertion order; the current entry may be removed in the body.
// __el__ must be a CCDictElement* variable declared by the caller.
#define CCDICT_FOREACH(__dict__, __el__)                                                        \
    for (cc::CCDictElement* __el__##_next_ =                                                    \
             ((__el__) = (__dict__) ? (__dict__)->firstElement() : NULL) ? (__el__)->next() : NULL; \
         (__el__) != NULL;                                                                      \
         (__el__) = __el__##_next_, __el__##_next_ = (__el__) ? (__el__)->next() : NULL)
