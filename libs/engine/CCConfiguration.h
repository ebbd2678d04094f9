#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCDictionary;

// The engine's settings and GPU capabilities: engine facts set at creation, GPU facts
// gathered once a GL context is current, read through typed getters with defaults.
class CCConfiguration : public CCObject {
public:
    static CCConfiguration* sharedConfiguration();
    // The next sharedConfiguration() makes a new one.
    static void purgeConfiguration();

    ~CCConfiguration() override;

    bool init();
    // Needs a current GL context; calling it again overwrites the values.
    void gatherGPUInfo();

    // A plain substring search of the extensions text.
    bool checkForGLExtension(const std::string& searchName) const;

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxModelviewStackDepth() const { return m_nMaxModelviewStackDepth; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }

    // A value of another type than asked for gives the default.
    const char* getCString(const char* key, const char* defaultValue = NULL) const;
    // Also reads the truth of a string value.
    bool getBool(const char* key, bool defaultValue = false) const;
    // Also reads the number of a string value.
    double getNumber(const char* key, double defaultValue = 0.0) const;

    // Formats the values and discards the text: nothing is written.
    void dumpInfo() const;

private:
    CCConfiguration();

    CCObject* valueForKey(const char* key) const;

    int m_nMaxTextureSize;
    int m_nMaxModelviewStackDepth;
    bool m_bSupportsPVRTC;
    bool m_bSupportsNPOT;
    bool m_bSupportsBGRA8888;
    bool m_bSupportsDiscardFramebuffer;
    bool m_bSupportsShareableVAO;
    int m_nMaxSamplesAllowed;
    int m_nMaxTextureUnits;
    const char* m_pGlExtensions;
    CCRefPtr<CCDictionary> m_pValueDict;

    // Tests put values of chosen types under chosen keys.
    friend class CCConfigurationTestPeer;
};

} // namespace cc
