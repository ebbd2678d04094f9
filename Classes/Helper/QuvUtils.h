#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cocoa/CCGeometry.h"

namespace cc {
class CCEGLViewProtocol;
class CCNode;
class CCNodeRGBA;
struct _ccColor3B;
}

// Directions of the game (the level scripts code left and right the other way round).
enum QUV_DIRECT { QUV_DIRECT_UP = 1, QUV_DIRECT_DOWN = 2, QUV_DIRECT_RIGHT = 3, QUV_DIRECT_LEFT = 4 };

// The eight neighbours of a rectangle, for calOffsetRect.
enum QUV_FULL_DIRECT {
    QUV_FULL_DIRECT_DOWN = 0,
    QUV_FULL_DIRECT_LEFT = 1,
    QUV_FULL_DIRECT_UP = 2,
    QUV_FULL_DIRECT_RIGHT = 3,
    QUV_FULL_DIRECT_LEFT_DOWN = 4,
    QUV_FULL_DIRECT_LEFT_UP = 5,
    QUV_FULL_DIRECT_RIGHT_DOWN = 6,
    QUV_FULL_DIRECT_RIGHT_UP = 7
};

// Hit effects of skills; only the speed-up has its own animation here.
typedef int QuvSkillHitEffectType;

// An account platform (0 "ad", 1 "mac", ...) and an identifier.
typedef std::pair<int, std::string> QuvDeviceIdentity;

// The game's static helpers: resolution scale and search paths, directions, random
// points, formatting, device identity and data file paths.
class QuvUtils {
public:
    // What initResourceScale sets up for one platform and frame size.
    struct ResourcePlan {
        std::vector<std::string> searchPaths;
        std::vector<std::string> resolutionFolders;
        bool setsDesign = false;
        cc::CCSize designSize;
        int designPolicy = 0;
        float resolutionScale = 1.0f;
    };
    static ResourcePlan planResourceScale(int targetPlatform, const cc::CCSize& frameSize);

    // Search paths, resolution folder, design resolution and the resolution scale, for
    // the application's platform and the GL view's frame.
    static void initResourceScale();
    // The same for a given platform and view (a view may be null: no design resolution).
    static void initResourceScale(int targetPlatform, cc::CCEGLViewProtocol* view);
    static float getResolutionScale();
    static float getLowPassDistanceForSlide();

    static void initSoundVolume();
    // The distribution channel from "channel.json".
    static void initChannelInfo();

    // Script direction code (1 up, 2 down, 3 left, 4 right) to QUV_DIRECT; others down.
    static QUV_DIRECT getDirection(unsigned int code);
    static QUV_DIRECT getReverseDirection(QUV_DIRECT direction);
    static cc::CCPoint getVector(QUV_DIRECT direction);
    static cc::CCRect calOffsetRect(cc::CCRect rect, QUV_FULL_DIRECT direction, cc::CCSize size);

    // The amount of one hit: a negative attack heals by attack x ratio; otherwise at
    // least 1, truncated to a whole number.
    static float getHitValue(float attack, float defence, float ratio);

    // A point with whole coordinates between a and b, both bounds included.
    static cc::CCPoint randPoint(const cc::CCPoint& a, const cc::CCPoint& b);
    // A point of the map at least 150 by 200 scaled points from its edges; reseeds the
    // generator with the time first.
    static cc::CCPoint randPointInMap(cc::CCSize mapSize);

    // Layout member binding: retains the new node and releases the one it replaces.
    static void assignCCBMemberNode(cc::CCNode** member, cc::CCNode* node);

    // With debug true the debug identity (a setting, off by default), else the
    // device's own identity.
    static QuvDeviceIdentity getDebugDeviceIDString(bool debug);
    // Whether the debug identity is switched on, and which it is.
    static bool isDebugDeviceEnabled();
    static void setDebugDevice(bool enabled, const std::string& identifier);
    static const char* defaultDebugDeviceIdentifier();
    // Where the device's own identity comes from (the platform services install it).
    typedef QuvDeviceIdentity (*DeviceIdentityProvider)();
    static void setDeviceIdentityProvider(DeviceIdentityProvider provider);

    static std::string getAccountDataFileFullPath();
    static std::string getLoginDataFileFullPath();

    static std::string intToString(int value);
    static int stringToInt(const char* text);
    // printf-style, at most 1023 characters.
    static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    static std::pair<std::string, std::string> getHitAnimationName(QuvSkillHitEffectType type);

    // Writes the text to the path (created owner-only); false when it cannot.
    static bool saveFile(const char* text, std::string path);
    static void clearCookie(std::string path);

    // Colours the node and every RGBA node below it.
    static void setColor(cc::CCNodeRGBA* node, const cc::_ccColor3B& color);

    static float m_ResolutionScale;
};
