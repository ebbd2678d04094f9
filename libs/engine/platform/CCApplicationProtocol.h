#pragma once

namespace cc {

// Languages the game can be told it runs in.
enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese = 1,
    kLanguageFrench = 2,
    kLanguageItalian = 3,
    kLanguageGerman = 4,
    kLanguageSpanish = 5,
    kLanguageDutch = 6,
    kLanguageRussian = 7,
    kLanguageKorean = 8,
    kLanguageJapanese = 9,
    kLanguageHungarian = 10,
    kLanguagePortuguese = 11,
    kLanguageArabic = 12
};

enum TargetPlatform {
    kTargetPhone = 4,
    kTargetPad = 5
};

// The application as the engine sees it. The game's application class implements the
// first three operations.
class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() {}

    // The game's start-up; false leaves the program without frames.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Seconds between frames.
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};

} // namespace cc
