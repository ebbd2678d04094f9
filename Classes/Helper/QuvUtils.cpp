/*
 * Holds the game's static helpers around one shared resolution scale. initResourceScale turns the
 * platform and frame size into a ResourcePlan through planResourceScale, applies that plan to the
 * GL view, the layout reader and the file search paths, and stores the scale that the slide
 * distance and randPointInMap read later. The random helpers draw through QuvRandom, so tests can
 * fix their results. The device identity is the debug identifier when the caller asks for it,
 * otherwise the installed provider's answer, otherwise the host's own identity.
 */
#include "Helper/QuvUtils.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBReader.h"
#include "cocoa/CCArray.h"
#include "Helper/QuvRandom.h"
#include "Helper/SaturatingCast.h"
#include "host/AtomicFile.h"
#include "host/DeviceIdentifier.h"
#include "platform/CCEGLViewProtocol.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "SimpleAudioEngine.h"

using cc::CCPoint;
using cc::CCRect;
using cc::CCSize;

// Stays 1 until initResourceScale runs, so scaled distances read earlier use unscaled values.
float QuvUtils::m_ResolutionScale = 1.0f;

namespace {

// Target platforms as the application reports them.
constexpr int kPlatformWindows = 0;
constexpr int kPlatformAndroid = 3;
constexpr int kPlatformIPhone = 4;
constexpr int kPlatformIPad = 5;

bool s_DebugDeviceEnabled = false;
// Kept apart from the enabled flag: getDebugDeviceIDString returns it whenever its caller asks for
// debug.
std::string s_DebugDeviceIdentifier = QuvUtils::defaultDebugDeviceIdentifier();
QuvUtils::DeviceIdentityProvider s_DeviceIdentityProvider = nullptr;

} // namespace

QuvUtils::ResourcePlan QuvUtils::planResourceScale(int targetPlatform, const CCSize& frameSize)
{
    ResourcePlan plan;
    plan.searchPaths = {"music", "CCBFiles", "light_mask"};
    // An iPhone frame 320 wide gives a 640 by 960 resource, a 640 by 960 show-all design and scale
    // min(trunc(640/320), 2) = 2; an iPad frame 1024 wide takes 1536 by 2048, where trunc(4.8) = 4
    // is capped at 2.
    if (targetPlatform == kPlatformIPhone || targetPlatform == kPlatformIPad) {
        plan.searchPaths.insert(plan.searchPaths.end(), {"ios", "stage", "Published-iOS"});
        CCSize resource(640, 960);
        if (frameSize.width > 768)
            resource = CCSize(1536, 2048);
        plan.resolutionFolders.push_back("resources-iphonehd");
        if (frameSize.width <= 320) {
            plan.setsDesign = true;
            plan.designSize = CCSize(640, 960);
            plan.designPolicy = cc::kResolutionShowAll;
        }
        // Comes after the small-frame case, so an iPad always ends with the fixed-height policy.
        if (targetPlatform == kPlatformIPad) {
            plan.setsDesign = true;
            plan.designSize = CCSize(640, 960);
            plan.designPolicy = cc::kResolutionFixedHeight;
        }
        plan.resolutionScale = std::min(std::trunc(resource.width / 320.0f), 2.0f);
    } else if (targetPlatform == kPlatformWindows || targetPlatform == kPlatformAndroid) {
        plan.searchPaths.insert(plan.searchPaths.end(),
                                {"configures", "configures/stage", "font", "Published-Android", "maps"});
        const CCSize resource(480, 720);
        const float s = resource.width / 320.0f;
        // The resource width is fixed, so s is 1.5 here and the scale is 1.5.
        plan.resolutionScale = s < 1.5f ? 1.0f : s < 2.0f ? 1.5f : 2.0f;
        plan.setsDesign = true;
        plan.designSize = resource;
        plan.designPolicy = cc::kResolutionShowAll;
    }
    // Other platforms keep only the three base paths, scale 1 and no design resolution.
    return plan;
}

void QuvUtils::initResourceScale()
{
    initResourceScale(cc::CCApplication::sharedApplication()->getTargetPlatform(), cc::CCEGLView::sharedOpenGLView());
}

void QuvUtils::initResourceScale(int targetPlatform, cc::CCEGLViewProtocol* view)
{
    // Without a view the plan is made from a default-constructed size, and no design resolution is
    // set.
    const ResourcePlan plan = planResourceScale(targetPlatform, view ? view->getFrameSize() : CCSize());
    if (plan.setsDesign && view)
        view->setDesignResolutionSize(plan.designSize.width, plan.designSize.height,
                                      static_cast<cc::ResolutionPolicy>(plan.designPolicy));
    m_ResolutionScale = plan.resolutionScale;
    // The layout reader gets the same value as m_ResolutionScale, so the two stay equal.
    cc::extension::CCBReader::setResolutionScale(plan.resolutionScale);
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    // An empty list leaves the file utilities' current settings in place.
    if (!plan.searchPaths.empty())
        files->setSearchPaths(plan.searchPaths);
    if (!plan.resolutionFolders.empty())
        files->setSearchResolutionsOrder(plan.resolutionFolders);
}

float QuvUtils::getResolutionScale()
{
    return m_ResolutionScale;
}

float QuvUtils::getLowPassDistanceForSlide()
{
    // 10 points at scale 1, 20 at scale 2.
    return 10.0f * m_ResolutionScale;
}

void QuvUtils::initSoundVolume()
{
    ccaudio::SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(0.5f);
    ccaudio::SimpleAudioEngine::sharedEngine()->setEffectsVolume(0.5f);
}

QUV_DIRECT QuvUtils::getDirection(unsigned int code)
{
    // Code 2 and every unknown code give down.
    switch (code) {
    case 1:
        return QUV_DIRECT_UP;
    case 3:
        return QUV_DIRECT_LEFT;
    case 4:
        return QUV_DIRECT_RIGHT;
    default:
        return QUV_DIRECT_DOWN;
    }
}

QUV_DIRECT QuvUtils::getReverseDirection(QUV_DIRECT direction)
{
    switch (direction) {
    case QUV_DIRECT_DOWN:
        return QUV_DIRECT_UP;
    case QUV_DIRECT_RIGHT:
        return QUV_DIRECT_LEFT;
    case QUV_DIRECT_LEFT:
        return QUV_DIRECT_RIGHT;
    // Up and any value outside the enum give down.
    default:
        return QUV_DIRECT_DOWN;
    }
}

CCPoint QuvUtils::getVector(QUV_DIRECT direction)
{
    switch (direction) {
    case QUV_DIRECT_UP:
        return CCPoint(0, 1);
    case QUV_DIRECT_DOWN:
        return CCPoint(0, -1);
    case QUV_DIRECT_RIGHT:
        return CCPoint(1, 0);
    case QUV_DIRECT_LEFT:
        return CCPoint(-1, 0);
    default:
        return CCPoint(0, 0);
    }
}

CCRect QuvUtils::calOffsetRect(CCRect rect, QUV_FULL_DIRECT direction, CCSize size)
{
    // The rows follow QUV_FULL_DIRECT order as x and y multiples of size; LEFT_UP (5) is {-1, 1},
    // which moves the origin one width left and one height up.
    static const int kOffsets[8][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    const int d = static_cast<int>(direction);
    // A direction out of range leaves the rectangle as given.
    if (d >= 0 && d < 8) {
        rect.origin.x += kOffsets[d][0] * size.width;
        rect.origin.y += kOffsets[d][1] * size.height;
    }
    return rect;
}

namespace {

// rand() mod (|a − b| + 1) + min(a, b), span and minimum truncated to integers. In
// double precision: corners read from data scripts may lie beyond any integer type.
float randBetween(float a, float b)
{
    // a 2.7 and b 7.2 give span trunc(4.5) = 4 and low 2, so the result is 2 + rand() % 5, from 2
    // to 6.
    const double span = std::trunc(std::fabs(static_cast<double>(a) - static_cast<double>(b)));
    const double low = std::trunc(std::min(a, b));
    const int r = QuvRandom::rand();
    // rand() never exceeds RAND_MAX, so a wider span leaves it as it is.
    const double offset = span >= RAND_MAX ? r : r % (static_cast<int>(span) + 1);
    return saturatingFloat(low + offset);
}

} // namespace

float QuvUtils::getHitValue(float attack, float defence, float ratio)
{
    // A negative attack skips defence and the floor of 1, so the result may be fractional.
    if (attack < 0.0f)
        return attack * ratio;
    float base = 0.0f;
    // Attack 100 against defence 50 gives base 50; against defence 90 the second branch gives 16 ×
    // 100/90 ≈ 17.8, which truncates to 17 at ratio 1.
    if (defence < 0.8f * attack)
        base = attack - defence;
    else if (defence != 0.0f)
        base = (attack * 0.16f) * (attack / defence);
    const int hit = saturatingCast<int>(base * ratio);
    // Any result below 1, including zero attack with zero defence, becomes 1.
    return hit < 1 ? 1.0f : static_cast<float>(hit);
}

CCPoint QuvUtils::randPoint(const CCPoint& a, const CCPoint& b)
{
    const float x = randBetween(a.x, b.x);
    const float y = randBetween(a.y, b.y);
    return CCPoint(x, y);
}

CCPoint QuvUtils::randPointInMap(CCSize mapSize)
{
    // Reseeds on every call, so each point depends on the clock and on the previous draw.
    QuvRandom::srand(static_cast<unsigned int>(QuvRandom::time() + QuvRandom::rand()));
    const float mx = 150.0f * m_ResolutionScale;
    const float my = 200.0f * m_ResolutionScale;
    // The usable width and height after margins of mx and my on each side; the margins are added
    // back below.
    const float w = mapSize.width - 2 * mx;
    const float h = mapSize.height - 2 * my;
    const int r1 = QuvRandom::rand();
    const int r2 = QuvRandom::rand();
    // Each coordinate scales its draw by a fixed factor before multiplying it by the usable size.
    const float x = w * (static_cast<float>(r1) * 4.656613e-10f);
    const float y = h * (static_cast<float>(r2) * 4.656613e-10f);
    return CCPoint(x + mx, y + my);
}

void QuvUtils::assignCCBMemberNode(cc::CCNode** member, cc::CCNode* node)
{
    // Assigning the node already held changes no counts.
    if (*member == node)
        return;
    // The new node is retained before the old one is released; passing null clears the member.
    if (node)
        node->retain();
    if (*member)
        (*member)->release();
    *member = node;
}

const char* QuvUtils::defaultDebugDeviceIdentifier()
{
    // The built-in debug identifier, used until setDebugDevice replaces it.
    return "PDYJC|BVWWICFL|849";
}

bool QuvUtils::isDebugDeviceEnabled()
{
    return s_DebugDeviceEnabled;
}

void QuvUtils::setDebugDevice(bool enabled, const std::string& identifier)
{
    s_DebugDeviceEnabled = enabled;
    s_DebugDeviceIdentifier = identifier;
}

void QuvUtils::setDeviceIdentityProvider(DeviceIdentityProvider provider)
{
    s_DeviceIdentityProvider = provider;
}

QuvDeviceIdentity QuvUtils::getDebugDeviceIDString(bool debug)
{
    // The debug identity always carries platform 0 and ignores the enabled flag.
    if (debug)
        return QuvDeviceIdentity(0, s_DebugDeviceIdentifier);
    // The platform's answer; without one, the host's own identity of this device.
    return s_DeviceIdentityProvider ? s_DeviceIdentityProvider() : QuvDeviceIdentity(0, host::deviceIdentifier());
}

std::string QuvUtils::getAccountDataFileFullPath()
{
    // Both data files live in the writable directory under fixed names.
    return cc::CCFileUtils::sharedFileUtils()->getWritablePath() + "player_achievements.plist";
}

std::string QuvUtils::getLoginDataFileFullPath()
{
    return cc::CCFileUtils::sharedFileUtils()->getWritablePath() + "login_data.plist";
}

std::string QuvUtils::intToString(int value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

int QuvUtils::stringToInt(const char* text)
{
    // Null reads as 0, and so does text that atoi cannot read.
    return text ? std::atoi(text) : 0;
}

std::string QuvUtils::format(const char* fmt, ...)
{
    // Zero-filled, and vsnprintf always terminates, so longer output is cut to 1023 characters.
    char buffer[1024] = {};
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return buffer;
}

std::pair<std::string, std::string> QuvUtils::getHitAnimationName(QuvSkillHitEffectType type)
{
    // Only type 113 has a frame and animation name; every other type gets two empty strings.
    if (type == 113)
        return {"QUV_Attack_Speedup_1.png", "QUV_Attack_Speedup"};
    return {std::string(), std::string()};
}

// A null text is written as zero bytes.
bool QuvUtils::saveFile(const char* text, std::string path)
{
    // Owner-only: the files written here hold the session cookie.
    return host::writeFileAtomically(path, text, text ? std::strlen(text) : 0, 0600);
}

void QuvUtils::setColor(cc::CCNodeRGBA* node, const cc::ccColor3B& color)
{
    if (!node)
        return;
    // Each node is coloured before its children, depth first.
    node->setColor(color);
    cc::CCArray* children = node->getChildren();
    if (!children)
        return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        cc::CCObject* child = children->objectAtIndex(i);
        // A null entry ends the walk over the remaining children.
        if (!child)
            break;
        // Children that are not RGBA nodes are skipped together with everything below them.
        if (auto* rgba = dynamic_cast<cc::CCNodeRGBA*>(child))
            setColor(rgba, color);
    }
}
