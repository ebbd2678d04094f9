#pragma once

// Shared by the shop screens' tests: the flow's world with the loopback server as the
// game server, an item of our own, and the layouts of the shop hub, the copper draw, the
// brocade bag shop and its reward popup written with the layout writer over a sheet drawn
// here ("shop.plist").

#include <string>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Flow/MainMenu.h"
#include "Screens/Shop/ShopScreens.h"
#include "sprite_nodes/CCAnimationCache.h"

namespace shoptest {

using namespace flowtest;
using uitest::FrameArt;
using uitest::Pixel;

const unsigned int kSword = 501;

const Pixel kGoldColour{250, 200, 40, 255};
const Pixel kTalvekColour{160, 90, 200, 255};
const Pixel kCoinColour{255, 170, 0, 255};
const Pixel kBodyColour{40, 60, 120, 255};
const Pixel kCloseColour{200, 30, 30, 255};

inline std::vector<FrameArt> shopFrames()
{
    return {{"QUV_UI_Gold.png", 20, 20, kGoldColour},
            {"QUV_Item_Talvekmiling.png", 40, 40, kTalvekColour},
            {"bag.png", 100, 100, uitest::kGreen},
            {"fortune.png", 120, 50, uitest::kBlue},
            {"close.png", 30, 30, kCloseColour},
            {"body.png", 300, 300, kBodyColour},
            {"open1.png", 30, 30, uitest::kWhite},
            {"open2.png", 30, 30, uitest::kRed}};
}

inline lw::Node shopSprite(const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", "shop.plist", frame));
}

inline lw::Node shopItem(const char* member, const char* selector, const char* frame, float x, float y)
{
    lw::Node item = at(lw::Node("CCMenuItemImage"), x, y)
                        .with(lw::spriteFrame("normalSpriteFrame", "shop.plist", frame))
                        .with(lw::block("block", selector, lw::kDocumentRoot));
    if (member)
        item.member(lw::kDocumentRoot, member);
    return item;
}

// The hub around its origin: five entries in a column.
inline lw::Node shopLayout()
{
    const char* members[] = {"m_ActivityMenuItem", "m_DianjiangMenuItem", "m_TalvekMenuItem", "m_ZhaocaiMenuItem",
                             "m_RechargeMenuItem"};
    lw::Node entries = menu();
    for (int i = 0; i < 5; ++i)
        entries.withChild(shopItem(members[i], "onMenuItem:", "bag.png", 0, 240 - 120 * i));
    return lw::Node("ShopControl").withChild(entries);
}

// The copper draw around its origin: the yield, price and count, the draw and return
// items, and the coins over the draw button.
inline lw::Node zhaocaiLayout()
{
    return lw::Node("ZhaocaiControl")
        .withChild(label("m_TongqianLabel", -100, 100))
        .withChild(label("m_YuanbaoLabel", 0, 100))
        .withChild(label("m_ZhaocaiCountLabel", 100, 100))
        .withChild(menu()
                       .withChild(shopItem("m_ZhaocaiMenuItem", "onZhaocai:", "bag.png", 0, -100))
                       .withChild(shopItem(nullptr, "onReturn:", "close.png", 250, 300)))
        .withChild(shopSprite("open1.png", 0, 0).member(lw::kDocumentRoot, "m_EffectSprite"));
}

// The bag shop around its origin: two bags side by side, their price icons and labels.
inline lw::Node jinnangLayout()
{
    return lw::Node("JinnangControl")
        .withChild(menu()
                       .withChild(shopItem("m_OpenNormalMenuItem", "onMenuItem:", "bag.png", -120, 0))
                       .withChild(shopItem("m_OpenSeniorMenuItem", "onMenuItem:", "bag.png", 120, 0))
                       .withChild(shopItem(nullptr, "onReturn:", "close.png", 250, 300)))
        .withChild(shopSprite("open1.png", -150, -80).member(lw::kDocumentRoot, "m_NormalJinangCostIcon"))
        .withChild(label("m_NormalPriceLabel", -100, -80))
        .withChild(shopSprite("open1.png", 90, -80).member(lw::kDocumentRoot, "m_SeniorJinnangCostIcon"))
        .withChild(label("m_SeniorPriceLabel", 140, -80));
}

// The reward popup over the screen: a 300 x 300 panel in the middle and its close item.
inline lw::Node jinnangRewardLayout()
{
    return flowtest::sized(lw::Node("JinnangRewardControl"), 640, 960)
        .withChild(shopSprite("body.png", 320, 480).member(lw::kDocumentRoot, "m_Body"))
        .withChild(menu().withChild(shopItem("m_CloseButtonMenuItem", "onClose:", "open2.png", 450, 610)));
}

// A reward node: labels tagged 1 and 2 and a holder tagged 3 (as many as asked).
inline lw::Node rewardNodeLayout(int parts)
{
    lw::Node node = at(lw::Node("CCNode"), 0, 0);
    for (int tag = 1; tag <= parts && tag <= 2; ++tag)
        node.withChild(at(lw::Node("CCLabelTTF"), 0, 60.0f - 40 * tag)
                           .with(lw::fontTTF("fontName", "Helvetica"))
                           .with(lw::floatScale("fontSize", 20))
                           .with(lw::text("string", ""))
                           .with(lw::integer("tag", tag)));
    if (parts == 3)
        node.withChild(at(lw::Node("CCNode"), -40, 0).with(lw::integer("tag", 3)));
    return node;
}

class ShopTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        writeShopWorld();
        loadTables();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        installShopScreens(FlowScreens::shared());
        // A hint of an earlier test may still be up.
        HintControl::hideHint();
        answerHomeRequests();
        runMainScene();
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }

    void writeShopWorld()
    {
        using namespace datafixtures;
        EquipBaseRecord sword;
        sword.id = kSword;
        sword.quality = 3;
        sword.name = "Longsword";
        sword.description = "A long blade";
        write("EquipBase.obj", objTable({sword.bytes()}, EquipBase::kSize));
        writeSheet("cards.plist", uitest::cardFrames());
        frames_()->addSpriteFramesWithFile("cards.plist");
        writeSheet("shop.plist", shopFrames());
        frames_()->addSpriteFramesWithFile("shop.plist");
        // The coins' sheets load with their animation, as the game's do.
        writeSheet("QUV_Texture_Effect_Zhaocai_1.plist", {{"coin1.png", 40, 40, kCoinColour}}, true);
        writeSheet("QUV_Texture_Effect_Zhaocai_2.plist", {{"coin2.png", 40, 40, kCoinColour}}, true);
        write("ZhaocaiAnimation.plist", uitest::animationList({{"QUV_Effect_Zhaocai", {"coin1.png", "coin2.png"}, 0.1}}));
        write("ShopAnimations.plist", uitest::animationList({{"QUV_Effect_Dianjiang_Update", {"open1.png", "open2.png"}, 0.2}}));
        cc::CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("ShopAnimations.plist");
        write("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
        write("QUV_UIControl_Shop.ccbi", layout(shopLayout()));
        write("QUV_UIControl_Zhaocai.ccbi", layout(zhaocaiLayout()));
        // The summoning entrance the hub opens: its buttons only.
        write("QUV_UIControl_DianjiangEntrance.ccbi",
              layout(lw::Node("DianjiangEntranceControl")
                         .withChild(menu().withChild(shopItem("m_ShenjiangMenuItem", "onShenjiang:", "bag.png", 0, 0)))));
        write("QUV_Sprite_NormalButtonZhaoCai.ccbi", layout(shopSprite("fortune.png", 0, 0)));
        write("QUV_UIControl_Jinnang.ccbi", layout(jinnangLayout()));
        write("QUV_UIControl_JinnangReward.ccbi", layout(jinnangRewardLayout()));
        write("QUV_Sprite_CloseButton.ccbi", layout(shopSprite("close.png", 0, 0)));
        write("QUV_Node_JinnangReward_Tongqian.ccbi", layout(rewardNodeLayout(1)));
        write("QUV_Node_JinnangReward_JJD.ccbi", layout(rewardNodeLayout(1)));
        write("QUV_Node_JinnangReward_Equip.ccbi", layout(rewardNodeLayout(3)));
        write("QUV_Node_JinnangReward_EquipPiece.ccbi", layout(rewardNodeLayout(3)));
    }

    // The visible panel of the class on the home menu's main layer, or null.
    template <class T>
    static T* visiblePanel()
    {
        MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
        cc::CCArray* children = home ? home->getMainLayer()->getChildren() : nullptr;
        T* found = nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* node = dynamic_cast<T*>(children->objectAtIndex(i)))
                if (node->isVisible())
                    found = node;
        return found;
    }
};

} // namespace shoptest
