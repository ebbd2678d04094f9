/*
 * The single application object is tracked by a static pointer that the constructor sets and the
 * destructor clears. run() hands control to the director caller's main loop. Language and form
 * factor are read from the host device.
 */
#include "platform/linux/CCApplication.h"

#include <string>

#include "host/Device.h"
#include "platform/linux/CCDirectorCaller.h"
#include "support/ccAssertion.h"

namespace cc {

CCApplication* CCApplication::sm_pSharedApplication = NULL;

CCApplication::CCApplication()
{
    // A second live instance fails the assertion.
    if (sm_pSharedApplication)
        ccFailAssertion("! sm_pSharedApplication", "CCApplication::CCApplication");
    sm_pSharedApplication = this;
}

CCApplication::~CCApplication()
{
    // Only the registered instance may be destroyed.
    if (this != sm_pSharedApplication)
        ccFailAssertion("this == sm_pSharedApplication", "CCApplication::~CCApplication");
    sm_pSharedApplication = NULL;
}

CCApplication* CCApplication::sharedApplication()
{
    if (!sm_pSharedApplication)
        ccFailAssertion("sm_pSharedApplication", "CCApplication::sharedApplication");
    return sm_pSharedApplication;
}

int CCApplication::run()
{
    // The main loop starts only when the game's start-up returns true.
    if (applicationDidFinishLaunching())
        CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    return 0;
}

void CCApplication::setAnimationInterval(double interval)
{
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::getCurrentLanguage()
{
    struct Entry {
        const char* code;
        ccLanguageType language;
    };
    // Codes are compared as whole strings. "de" gives German, but "pt-BR" matches nothing and
    // falls back to English.
    static const Entry kLanguages[] = {
        {"zh", kLanguageChinese}, {"en", kLanguageEnglish},    {"fr", kLanguageFrench},
        {"it", kLanguageItalian}, {"de", kLanguageGerman},     {"es", kLanguageSpanish},
        {"nl", kLanguageDutch},   {"ru", kLanguageRussian},    {"ko", kLanguageKorean},
        {"ja", kLanguageJapanese}, {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese},
        {"ar", kLanguageArabic},
    };
    const std::string code = host::Device::preferredLanguage();
    for (const Entry& entry : kLanguages) {
        if (code == entry.code)
            return entry.language;
    }
    return kLanguageEnglish;
}

TargetPlatform CCApplication::getTargetPlatform()
{
    // Any idiom other than Pad counts as a phone.
    return host::Device::idiom() == host::Device::Idiom::Pad ? kTargetPad : kTargetPhone;
}

} // namespace cc
