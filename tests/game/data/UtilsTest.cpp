/*
 * Tests the QuvUtils helpers on top of the DataTest fixture, whose folders and write helper supply
 * the resource and writable files the helpers read. Several helpers keep global state: the
 * resolution scale, the file search paths, the random source, the device identity provider and the
 * debug device setting. Tests that change that state restore it before they end. ScriptedRandom
 * installs itself as the random source for the scope of a block, so each random draw and each seed
 * is fixed and can be checked. FrameOnlyView gives the resource setup a frame size without any
 * drawing surface.
 */
#include <deque>
#include <sys/stat.h>

#include "host/Clock.h"
#include "GameDataTest.h"
#include "Helper/QuvRandom.h"
#include "Network/AppInfoManager.h"
#include "base_nodes/CCNode.h"
#include "CCBReader/CCBReader.h"
#include "platform/CCEGLViewProtocol.h"

using cc::CCPoint;
using cc::CCRect;
using cc::CCSize;
using Strings = std::vector<std::string>;

namespace {

// A generator that answers from a script and records the seeds it is given.
class ScriptedRandom : public QuvRandom::Source {
public:
    // Registering in the constructor and clearing in the destructor makes the block's scope the
    // span during which every QuvRandom draw comes from this script.
    explicit ScriptedRandom(std::deque<int> values) : m_Values(std::move(values)) { QuvRandom::setSource(this); }
    ~ScriptedRandom() override { QuvRandom::setSource(nullptr); }
    // Each call consumes the next scripted value in order, so the script must hold at least as
    // many values as the code under test draws.
    int rand() override
    {
        const int value = m_Values.front();
        m_Values.pop_front();
        return value;
    }
    // Forwarding to rand means both draw kinds share one script and one order.
    long random() override { return rand(); }
    // Seeds are recorded instead of applied, so a test can check the exact seed the code derived.
    void srand(unsigned int seed) override { seeds.push_back(seed); }

    std::vector<unsigned int> seeds;

private:
    std::deque<int> m_Values;
};

// A view with a frame and nothing to draw on.
class FrameOnlyView : public cc::CCEGLViewProtocol {
public:
    // Only the frame size matters to the resource plan, so the remaining overrides do nothing.
    FrameOnlyView(float width, float height) { setFrameSize(width, height); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class UtilsTest : public DataTest {};

TEST_F(UtilsTest, ResourcePlanPerPlatformAndFrame)
{
    const Strings common = {"music", "CCBFiles", "light_mask"};
    const Strings ios = {"music", "CCBFiles", "light_mask", "ios", "stage", "Published-iOS"};
    const Strings android = {"music", "CCBFiles", "light_mask", "configures", "configures/stage", "font",
                             "Published-Android", "maps"};
    // design and policy are compared only when setsDesign is true; otherwise they are left
    // default.
    struct Case {
        const char* what;
        int platform;
        float frameWidth;
        Strings paths;
        bool setsDesign;
        CCSize design;
        int policy;
        float scale;
    };
    // Platforms 4 and 5 take the iOS paths at scale 2, platforms 3 and 0 take the Android paths at
    // scale 1.5, and any other code gets only the common paths at scale 1.
    const Case cases[] = {
        {"iPad, 768 wide", 5, 768, ios, true, CCSize(640, 960), cc::kResolutionFixedHeight, 2},
        {"iPad, 1536 wide (4.8 capped)", 5, 1536, ios, true, CCSize(640, 960), cc::kResolutionFixedHeight, 2},
        {"iPhone, 320 wide", 4, 320, ios, true, CCSize(640, 960), cc::kResolutionShowAll, 2},
        {"iPhone, 640 wide", 4, 640, ios, false, CCSize(), 0, 2},
        {"Android", 3, 720, android, true, CCSize(480, 720), cc::kResolutionShowAll, 1.5f},
        {"Windows", 0, 720, android, true, CCSize(480, 720), cc::kResolutionShowAll, 1.5f},
        {"another platform", 9, 640, common, false, CCSize(), 0, 1},
    };
    for (const Case& c : cases) {
        // The frame height stays 960 for every case; only the width and the platform change the
        // plan.
        const QuvUtils::ResourcePlan plan = QuvUtils::planResourceScale(c.platform, CCSize(c.frameWidth, 960));
        EXPECT_EQ(plan.searchPaths, c.paths) << c.what;
        // A resolution folder is expected only for platform codes 4 and 5.
        EXPECT_EQ(plan.resolutionFolders, c.platform >= 4 && c.platform <= 5 ? Strings{"resources-iphonehd"} : Strings{})
            << c.what;
        EXPECT_EQ(plan.setsDesign, c.setsDesign) << c.what;
        if (c.setsDesign) {
            EXPECT_EQ(plan.designSize.width, c.design.width) << c.what;
            EXPECT_EQ(plan.designSize.height, c.design.height) << c.what;
            EXPECT_EQ(plan.designPolicy, c.policy) << c.what;
        }
        EXPECT_FLOAT_EQ(plan.resolutionScale, c.scale) << c.what;
    }
}

TEST_F(UtilsTest, ResourceScaleIsAppliedToViewFilesAndScale)
{
    FrameOnlyView view(320, 480);
    // Platform 4 with a 320-wide frame is the "iPhone, 320 wide" plan: design 640x960 and scale 2.
    QuvUtils::initResourceScale(4, &view);
    EXPECT_FLOAT_EQ(QuvUtils::getResolutionScale(), 2.0f);
    EXPECT_FLOAT_EQ(cc::extension::CCBReader::getResolutionScale(), 2.0f);  // layouts read at that scale
    // The reader's scale is global, so it is reset before other tests read layouts.
    cc::extension::CCBReader::setResolutionScale(1.0f);
    EXPECT_FLOAT_EQ(QuvUtils::getLowPassDistanceForSlide(), 20.0f);
    EXPECT_EQ(view.getDesignResolutionSize().width, 640);
    EXPECT_EQ(view.getDesignResolutionSize().height, 960);
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    // Guards the index-3 read below.
    ASSERT_GE(files->getSearchPaths().size(), 6u);
    // The fourth entry of the iOS list is "ios", and the file utils store it with a trailing
    // slash.
    EXPECT_EQ(files->getSearchPaths()[3], "ios/");
    EXPECT_EQ(files->getSearchResolutionsOrder().front(), "resources-iphonehd/");

    // Resources are then found in those folders.
    write("stage/resources-iphonehd/QUV_Level_1_1.lua", "x = 1");
    // The lookup joins the search path "stage/" with the resolution folder "resources-iphonehd/"
    // under the resources root.
    EXPECT_EQ(ResourceManage::fullPathForFilename("QUV_Level_1_1.lua"),
              m_Folders->resources() + "stage/resources-iphonehd/QUV_Level_1_1.lua");
}

TEST_F(UtilsTest, Directions)
{
    struct Case {
        unsigned int code;
        QUV_DIRECT direction;
    };
    // Codes 1 to 4 map to up, down, left and right, and any other code, such as 0 or 9, falls back
    // to down.
    for (const Case& c : {Case{1, QUV_DIRECT_UP}, Case{2, QUV_DIRECT_DOWN}, Case{3, QUV_DIRECT_LEFT},
                          Case{4, QUV_DIRECT_RIGHT}, Case{0, QUV_DIRECT_DOWN}, Case{9, QUV_DIRECT_DOWN}})
        EXPECT_EQ(QuvUtils::getDirection(c.code), c.direction) << c.code;

    struct Reverse {
        int direction;
        QUV_DIRECT reverse;
        CCPoint vector;
    };
    // Raw values are cast straight to the enum; value 5, outside the four directions, gives a
    // reverse of down and a zero vector.
    for (const Reverse& r : {Reverse{1, QUV_DIRECT_DOWN, CCPoint(0, 1)}, Reverse{2, QUV_DIRECT_UP, CCPoint(0, -1)},
                             Reverse{3, QUV_DIRECT_LEFT, CCPoint(1, 0)}, Reverse{4, QUV_DIRECT_RIGHT, CCPoint(-1, 0)},
                             Reverse{5, QUV_DIRECT_DOWN, CCPoint(0, 0)}}) {
        const auto direction = static_cast<QUV_DIRECT>(r.direction);
        EXPECT_EQ(QuvUtils::getReverseDirection(direction), r.reverse) << r.direction;
        EXPECT_TRUE(QuvUtils::getVector(direction).equals(r.vector)) << r.direction;
    }

    struct Offset {
        int direction;
        float x, y;
    };
    // The rect is shifted by its own 4x6 size. For example, direction 0 moves y from 20 to 14 and
    // direction 3 moves x from 10 to 14. Directions 4 to 7 move both axes, and 8 leaves the origin
    // unchanged.
    const CCRect rect(10, 20, 4, 6);
    for (const Offset& o : {Offset{0, 10, 14}, Offset{1, 6, 20}, Offset{2, 10, 26}, Offset{3, 14, 20},
                            Offset{4, 6, 14}, Offset{5, 6, 26}, Offset{6, 14, 14}, Offset{7, 14, 26},
                            Offset{8, 10, 20}}) {
        const CCRect moved = QuvUtils::calOffsetRect(rect, static_cast<QUV_FULL_DIRECT>(o.direction), rect.size);
        EXPECT_FLOAT_EQ(moved.origin.x, o.x) << o.direction;
        EXPECT_FLOAT_EQ(moved.origin.y, o.y) << o.direction;
        // Only the origin moves; the width is kept.
        EXPECT_FLOAT_EQ(moved.size.width, 4) << o.direction;
    }
}

TEST_F(UtilsTest, RandomPoints)
{
    {
        ScriptedRandom random({7, 4, 0, 0});
        // x: 7 mod 2 + 10; y: the zero span gives the bound itself.
        EXPECT_TRUE(QuvUtils::randPoint(CCPoint(10, 10), CCPoint(11, 10)).equals(CCPoint(11, 10)));
        // The corners are given in reverse order with a fractional x, yet the result is whole and
        // lies within the span.
        EXPECT_TRUE(QuvUtils::randPoint(CCPoint(11, 30), CCPoint(10.7f, 20)).equals(CCPoint(10, 20)));
    }
    {
        // Corners from a data script may be far apart: the point stays between them.
        ScriptedRandom random({12345, 7});
        // The x span of 6e38 is larger than the largest float, so only bounds are checked, not an
        // exact value.
        const CCPoint point = QuvUtils::randPoint(CCPoint(-3e38f, 1e30f), CCPoint(3e38f, 1e30f));
        EXPECT_GE(point.x, -3e38f);
        EXPECT_LE(point.x, 3e38f);
        EXPECT_GE(point.y, 1e30f);
    }
    {
        // The clock counts microseconds, so this is second 1700000000. The seed is those seconds
        // plus the first draw, 5.
        host::ManualClock clock(1700000000LL * 1000000);
        ScriptedRandom random({5, 0, 1 << 30});
        // Set directly because the margins expected below (300 and 400) depend on the resolution
        // scale.
        QuvUtils::m_ResolutionScale = 2.0f;
        const CCPoint point = QuvUtils::randPointInMap(CCSize(1000, 2000));
        EXPECT_EQ(random.seeds, std::vector<unsigned int>{1700000005u});  // time + rand()
        // A zero draw puts x at its lower bound. The draw 1 << 30 is half of 2^31 and puts y
        // midway.
        EXPECT_FLOAT_EQ(point.x, 300.0f);              // margin only
        EXPECT_NEAR(point.y, 400.0f + 600.0f, 1e-3);   // margin + half of the free height
    }
}

TEST_F(UtilsTest, NumbersAndTexts)
{
    EXPECT_EQ(QuvUtils::intToString(-42), "-42");
    EXPECT_EQ(QuvUtils::intToString(0), "0");
    // Leading digits are parsed and the rest is ignored; text without digits and a null pointer
    // both give 0.
    EXPECT_EQ(QuvUtils::stringToInt("12abc"), 12);
    EXPECT_EQ(QuvUtils::stringToInt("abc"), 0);
    EXPECT_EQ(QuvUtils::stringToInt(nullptr), 0);
    EXPECT_EQ(QuvUtils::format("%d-%s", 3, "x"), "3-x");
    const std::string longText(2000, 'a');
    // Formatted output is cut at 1023 characters.
    EXPECT_EQ(QuvUtils::format("%s", longText.c_str()), std::string(1023, 'a'));
    // Id 113 maps to an image name and an animation name; an id without a mapping, such as 112,
    // gives two empty strings.
    EXPECT_EQ(QuvUtils::getHitAnimationName(113),
              std::make_pair(std::string("QUV_Attack_Speedup_1.png"), std::string("QUV_Attack_Speedup")));
    EXPECT_EQ(QuvUtils::getHitAnimationName(112), std::make_pair(std::string(), std::string()));
}

TEST_F(UtilsTest, FilesOfTheWritableFolder)
{
    // Both account files live directly in the writable data folder.
    EXPECT_EQ(QuvUtils::getAccountDataFileFullPath(), m_Folders->data() + "player_achievements.plist");
    EXPECT_EQ(QuvUtils::getLoginDataFileFullPath(), m_Folders->data() + "login_data.plist");

    const std::string cookie = m_Folders->data() + "cookieFile.txt";
    ASSERT_TRUE(QuvUtils::saveFile("session=1", cookie));
    EXPECT_EQ(testsupport::readFile(cookie), "session=1");
    struct stat info;
    ASSERT_EQ(::stat(cookie.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // the cookie is nobody else's
    // A file that already exists readable by others is made owner-only before the
    // cookie goes in.
    ASSERT_EQ(::chmod(cookie.c_str(), 0644), 0);
    ASSERT_TRUE(QuvUtils::saveFile("session=2", cookie));
    EXPECT_EQ(testsupport::readFile(cookie), "session=2");
    ASSERT_EQ(::stat(cookie.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // After clearing, the file reads back empty.
    QuvUtils::clearCookie(cookie);
    EXPECT_EQ(testsupport::readFile(cookie), "");
    // saveFile reports failure when the parent folder is missing, rather than creating it.
    EXPECT_FALSE(QuvUtils::saveFile("x", m_Folders->data() + "no/such/folder/file"));
}

TEST_F(UtilsTest, ChannelFromTheResourceFile)
{
    write("channel.json", R"({"channelID": "store-7"})");
    // Reads channelID from the resource file into the AppInfoManager singleton.
    QuvUtils::initChannelInfo();
    EXPECT_EQ(AppInfoManager::getInstance()->getChannelID(), "store-7");
}

TEST_F(UtilsTest, DebugDeviceIdentityIsASettingOffByDefault)
{
    EXPECT_FALSE(QuvUtils::isDebugDeviceEnabled());
    // With the flag set and no identifier configured, the default identity has code 0.
    EXPECT_EQ(QuvUtils::getDebugDeviceIDString(true), QuvDeviceIdentity(0, "PDYJC|BVWWICFL|849"));
    // The device's own identity comes from the platform services.
    // Without the platform's answer the host's own identity of this device: never empty.
    const QuvDeviceIdentity own = QuvUtils::getDebugDeviceIDString(false);
    EXPECT_EQ(own.first, 0);
    // The host identity is 36 characters long and the same on every call.
    EXPECT_EQ(own.second.size(), 36u);
    EXPECT_EQ(QuvUtils::getDebugDeviceIDString(false), own);
    // A provider replaces the host identity. It is cleared at the end so that later tests get the
    // host identity again.
    QuvUtils::setDeviceIdentityProvider([] { return QuvDeviceIdentity(1, "A1B2C3D4E5F6"); });
    EXPECT_EQ(QuvUtils::getDebugDeviceIDString(false), QuvDeviceIdentity(1, "A1B2C3D4E5F6"));
    QuvUtils::setDebugDevice(true, "tester-7");
    EXPECT_TRUE(QuvUtils::isDebugDeviceEnabled());
    EXPECT_EQ(QuvUtils::getDebugDeviceIDString(QuvUtils::isDebugDeviceEnabled()), QuvDeviceIdentity(0, "tester-7"));
    // Restores the off state and the default identifier, since the setting outlives this test.
    QuvUtils::setDebugDevice(false, QuvUtils::defaultDebugDeviceIdentifier());
    QuvUtils::setDeviceIdentityProvider(nullptr);
}

TEST_F(UtilsTest, ColourReachesEveryRGBANodeBelow)
{
    cc::CCNodeRGBA* root = cc::CCNodeRGBA::create();
    cc::CCNode* plain = cc::CCNode::create();
    cc::CCNodeRGBA* child = cc::CCNodeRGBA::create();
    cc::CCNodeRGBA* grandchild = cc::CCNodeRGBA::create();
    // The plain node is not RGBA and has no children, so colouring has nothing to change there.
    root->addChild(plain);
    root->addChild(child);
    child->addChild(grandchild);
    const cc::ccColor3B red = {255, 0, 0};
    QuvUtils::setColor(root, red);
    for (cc::CCNodeRGBA* node : {root, child, grandchild})
        EXPECT_EQ(node->getColor().r, 255);
    // A null root must be accepted.
    QuvUtils::setColor(nullptr, red);

    // Layout member binding retains the new node and releases the old one.
    cc::CCNode* member = nullptr;
    QuvUtils::assignCCBMemberNode(&member, plain);
    EXPECT_EQ(plain->retainCount(), 3u);  // parent, pool, member
    // Binding the same node again must not retain it a second time.
    QuvUtils::assignCCBMemberNode(&member, plain);
    EXPECT_EQ(plain->retainCount(), 3u);
    QuvUtils::assignCCBMemberNode(&member, child);
    // Rebinding releases the previous node, which leaves plain with its parent and pool
    // references.
    EXPECT_EQ(plain->retainCount(), 2u);
    EXPECT_EQ(member, child);
    // Drops the reference the binding took on child, since member leaves scope without being
    // unbound.
    child->release();
}

} // namespace
