#pragma once

// Shared by the summoning screens' tests: the flow's world with the loopback server as the
// game server, heroes of our own (blue and purple ones), and the layouts of the effects,
// the entrance and the top-tier popup written with the layout writer over a sheet drawn
// here ("summon.plist").

#include <string>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Screens/Hero/SummonScreens.h"
#include "support/CCNotificationCenter.h"

namespace summontest {

using namespace flowtest;
using uitest::FrameArt;
using uitest::Pixel;

// Hero models: blue ones and purple ones (default quality 3 and 4).
const int kBlue1 = 31, kBlue2 = 32, kPurple1 = 41, kPurple2 = 42;

const Pixel kBackColour{90, 60, 20, 255};
const Pixel kLightColour{255, 240, 120, 255};
const Pixel kPlaceholderColour{30, 30, 30, 255};

inline std::vector<FrameArt> summonFrames()
{
    return {{"QUV_Card_Back1.png", 120, 160, kBackColour},
            {"QUV_Effect_Dianjiang_Light.png", 40, 40, kLightColour},
            {"QUV_Effect_Dianjiang_Light2.png", 8, 8, kLightColour},
            {"slot.png", 60, 80, kPlaceholderColour},
            {"juqi1.png", 20, 20, uitest::kGreen},
            {"appear1.png", 20, 20, uitest::kBlue},
            {"open1.png", 20, 20, uitest::kRed},
            {"backdrop.png", 64, 64, uitest::kGrey},
            {"icon.png", 16, 16, uitest::kGreen},
            {"notice.png", 80, 20, uitest::kRed}};
}

inline lw::Node summonSprite(const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", "summon.plist", frame));
}

// The single-hero effect over the screen: the card starts small at the lower left and
// flies to the light at (320, 560).
inline lw::Node zhaomuEffectLayout()
{
    return flowtest::sized(lw::Node("ZhaomuEffectControl"), 640, 960)
        .withChild(summonSprite("backdrop.png", 320, 480).member(lw::kDocumentRoot, "m_Background"))
        .withChild(flowtest::sized(at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"))
        .withChild(summonSprite("juqi1.png", 320, 560).member(lw::kDocumentRoot, "m_JuqiSprite"))
        .withChild(at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_Container"))
        .withChild(at(lw::Node("CCBFile"), 60, 60)
                       .with(lw::ccbFile("ccbFile", "QUV_UIControl_CardLarge.ccbi"))
                       .with(lw::scaleLock("scale", 0.2f, 0.2f))
                       .member(lw::kDocumentRoot, "m_AvatarCard"))
        .withChild(summonSprite("appear1.png", 320, 560).member(lw::kDocumentRoot, "m_LightSprite"));
}

// The draw effect: a 600 x 440 card area from (20, 260) with `places` placeholders tagged
// 0, 1, ... in rows of five, 120 points apart.
inline lw::Node dianjiangEffectLayout(int places = 10)
{
    lw::Node area = flowtest::sized(at(lw::Node("CCSprite"), 20, 260), 600, 440)
                        .with(lw::point("anchorPoint", 0, 0))
                        .member(lw::kDocumentRoot, "m_EffectContainer");
    for (int tag = 0; tag < places; ++tag)
        area.withChild(summonSprite("slot.png", 60 + 120 * (tag % 5), 330 - 200 * (tag / 5)).with(lw::integer("tag", tag)));
    return flowtest::sized(lw::Node("DianjiangEffectControl"), 640, 960)
        .withChild(flowtest::sized(at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"))
        .withChild(area);
}

// The entrance around its origin: three buttons in a row with their prices below, the
// countdowns under them, the friendship points and the return item.
inline lw::Node entranceLayout()
{
    return lw::Node("DianjiangEntranceControl")
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onYongjiang:", -200, 0))
                       .withChild(menuItem("CCMenuItemImage", "m_HujiangMenuItem", "onHujiang:", 0, 0))
                       .withChild(menuItem("CCMenuItemImage", "m_ShenjiangMenuItem", "onShenjiang:", 200, 0))
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onReturn:", 250, 300)))
        .withChild(label("m_YongjiangCostLabel", -200, -60))
        .withChild(label("m_HujiangCostLabel", 20, -60))
        .withChild(summonSprite("icon.png", -20, -60).member(lw::kDocumentRoot, "m_HujiangCostTypeIcon"))
        .withChild(label("m_HujiangFreeTimeLabel", 0, -100))
        .withChild(label("m_ShenjiangCostLabel", 220, -60))
        .withChild(summonSprite("icon.png", 180, -60).member(lw::kDocumentRoot, "m_ShenjiangCostTypeIcon"))
        .withChild(label("m_ShenjiangFreeTimeLabel", 200, -100))
        .withChild(label("m_YouqingdianOwnedLabel", 0, 200));
}

// The top-tier popup over the screen: its panel menu of 300 x 200 from (170, 380) with
// the two draw items, the prices, the purple hero's notice and the count before it.
inline lw::Node shenjiangLayout()
{
    return flowtest::sized(lw::Node("DianjiangShenjiangControl"), 640, 960)
        .withChild(flowtest::sized(at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"))
        .withChild(flowtest::sized(at(lw::Node("CCMenu"), 170, 380), 300, 200)
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(menuItem("CCMenuItemImage", "m_DianjiangOneMenuItem", "onDianjiangOne:", 80, 100))
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onDianjiangTen:", 220, 100)))
        .withChild(label("m_DianjiangOneCostLabel", 270, 420))
        .withChild(summonSprite("icon.png", 230, 420).member(lw::kDocumentRoot, "m_DianjiangOneCostSprite"))
        .withChild(label("m_DianjiangTenCostLabel", 390, 420))
        .withChild(label("m_RemainTimesLabel", 200, 600))
        .withChild(summonSprite("icon.png", 240, 600).member(lw::kDocumentRoot, "m_PurpleRemainSprite"))
        .withChild(summonSprite("notice.png", 400, 600).member(lw::kDocumentRoot, "m_PurpleNoticeSprite"));
}

// The draw reply of the heroes, uids from 900.
inline std::string drawReply(const std::vector<int>& models)
{
    std::string characters;
    for (size_t i = 0; i < models.size(); ++i)
        characters += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(900 + i) + ", \"model\": " +
                      std::to_string(models[i]) + ", \"exp\": 0, \"level\": 1, \"rating\": 0, \"attack\": 10, " +
                      "\"defense\": 5, \"life\": 100}";
    return "{\"golds\": 70, \"friend\": 5, \"characters\": [" + characters + "]}";
}

// Counts the posts of a notification.
struct NotificationCount : cc::CCObject {
    explicit NotificationCount(const char* name)
    {
        cc::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(NotificationCount::posted), name, nullptr);
    }
    ~NotificationCount() override { cc::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void posted(cc::CCObject*) { ++count; }
    int count = 0;
};

class SummonTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        writeSummonWorld();
        loadTables();
        installSummonScreens(FlowScreens::shared());
        // A hint of an earlier test may still be up.
        HintControl::hideHint();
        answerHomeRequests();
        runMainScene();
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }

    void writeSummonWorld()
    {
        using namespace datafixtures;
        const struct {
            unsigned int id;
            uint8_t quality;
        } models[] = {{11, 2}, {12, 2}, {13, 2}, {100, 2}, {kBlue1, 3}, {kBlue2, 3}, {kPurple1, 4}, {kPurple2, 4}};
        std::vector<std::string> heroes;
        for (const auto& m : models) {
            NpcBaseRecord record;
            record.id = m.id;
            record.name = "Hero " + std::to_string(m.id);
            record.quality = m.quality;
            record.texture = m.id;
            record.dataModel = 1;
            heroes.push_back(record.bytes());
        }
        write("NpcBase.obj", objTable(heroes, NpcBase::kSize));
        writeSheet("cards.plist", uitest::cardFrames());
        frames_()->addSpriteFramesWithFile("cards.plist");
        writeSheet("summon.plist", summonFrames());
        frames_()->addSpriteFramesWithFile("summon.plist");
        write("ZhaomuAnimation.plist", uitest::animationList({{"QUV_Zhaomu_Juqi", {"juqi1.png"}, 0.2},
                                                              {"QUV_Zhaomu_Appear", {"appear1.png"}, 0.3},
                                                              {"QUV_Zhaomu_Dianjiang_Open", {"open1.png"}, 0.1}}));
        write("QUV_UIControl_CardLarge.ccbi", layout(uitest::largeCardLayout()));
        write("QUV_UIControl_ZhaomuEffect.ccbi", layout(zhaomuEffectLayout()));
        write("QUV_UIControl_DianjiangEffect.ccbi", layout(dianjiangEffectLayout()));
        write("QUV_UIControl_DianjiangEntrance.ccbi", layout(entranceLayout()));
        write("QUV_UIControl_DianjiangShenjiang.ccbi", layout(shenjiangLayout()));
    }
};

} // namespace summontest
