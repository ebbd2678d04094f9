#pragma once

// The card widgets' world: their two layouts written with the layout writer over a sheet
// of plain-coloured frames drawn here ("cards.plist"), a hero and an equipment table, the
// ready-pose sheets and the card colour animations.

#include <string>
#include <vector>

#include "DataFixtures.h"
#include "sprite_nodes/CCSprite.h"
#include "UILayouts.h"

namespace uitest {

const Pixel kYellow{255, 255, 0, 255};
const Pixel kPurple{128, 0, 128, 255};

// Model 100 is drawn with texture 5 (a ready pose), 101 with texture 6 (a walking pose
// only), 102 with texture 7 (no pictures at all).
const unsigned int kBlueHero = 100, kPurpleWalker = 101, kPlainHero = 102;
const unsigned int kGreenSword = 501;

inline std::vector<FrameArt> cardFrames()
{
    return {{"QUV_UI_Hero_Soul_Background_White.png", 80, 100, kWhite},
            {"QUV_UI_Hero_Soul_Background_Green.png", 80, 100, kGreen},
            {"QUV_UI_Hero_Soul_Background_Blue.png", 80, 100, kBlue},
            {"QUV_UI_Hero_Soul_Background_Purple.png", 80, 100, kPurple},
            {"QUV_UI_Hero_Soul_White.png", 20, 20},
            {"QUV_UI_Hero_Soul_Blue.png", 20, 20, kBlue},
            {"QUV_UI_Hero_Soul_Purple.png", 20, 20, kPurple},
            {"QUV_Card_White.png", 120, 160},
            {"QUV_Card_Blue.png", 120, 160, kBlue},
            {"QUV_Card_Purple.png", 120, 160, kPurple},
            {"QUV_UI_Profession_Zhan.png", 16, 16, kRed},
            {"QUV_UI_Hero_Star.png", 10, 10, kYellow},
            {"QUV_Character_6_Walk_Down_1.png", 100, 100, kYellow},
            {"QUV_Equip_501.png", 100, 100, kGrey},
            {"level.png", 20, 20, kGrey},
            {"colour1.png", 30, 30, kRed},
            {"colour2.png", 30, 30, kGreen},
            {"colour3.png", 30, 30, kBlue}};
}

// The four ready-pose sheets the sprite factory loads itself: the frames in the first, a
// filler in each of the others.
inline void writeReadyPoseSheets(const testsupport::TempFolders& folders, const std::vector<FrameArt>& firstSheet)
{
    for (int n = 1; n <= 4; ++n)
        writeSheet(folders, "QUV_Texture_Character_Ready_" + std::to_string(n) + ".plist",
                   n == 1 ? firstSheet : std::vector<FrameArt>{FrameArt("other" + std::to_string(n))}, true);
}

inline lw::Node sized(lw::Node node, float width, float height)
{
    node.with(lw::size("contentSize", width, height));
    return node;
}

inline lw::Node cardSprite(const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", "cards.plist", frame));
}

// 80 x 100: the frame over it all, the 60 x 60 picture area from (10, 30), the level
// badge at the lower left, the name at the top, the soul mark at the upper right.
inline lw::Node smallCardLayout()
{
    return sized(lw::Node("CardSmallControl"), 80, 100)
        .withChild(cardSprite("QUV_UI_Hero_Soul_Background_White.png", 40, 50).member(lw::kDocumentRoot, "m_CardFrame"))
        .withChild(sized(at(lw::Node("CCNode"), 10, 30), 60, 60).member(lw::kDocumentRoot, "m_AvatarPlaceholder"))
        .withChild(cardSprite("level.png", 12, 12).member(lw::kDocumentRoot, "m_LevelSprite"))
        .withChild(label("m_LevelLabel", 12, 12))
        .withChild(label("m_NameLabel", 40, 92))
        .withChild(cardSprite("QUV_UI_Hero_Soul_White.png", 70, 90).member(lw::kDocumentRoot, "m_SoulSprite"));
}

// 120 x 160: frame, picture, profession icon, star row, name plate, colour sprite.
inline lw::Node largeCardLayout()
{
    return sized(lw::Node("CardLargeControl"), 120, 160)
        .withChild(cardSprite("QUV_Card_White.png", 60, 80).member(lw::kDocumentRoot, "m_CardFrame"))
        .withChild(cardSprite("level.png", 60, 90).member(lw::kDocumentRoot, "m_Avatar"))
        .withChild(cardSprite("QUV_UI_Profession_Zhan.png", 15, 145).member(lw::kDocumentRoot, "m_ProfessionSprite"))
        .withChild(at(lw::Node("CCNode"), 60, 20).member(lw::kDocumentRoot, "m_StarPlaceholder"))
        .withChild(at(lw::Node("CCNode"), 60, 40).member(lw::kDocumentRoot, "m_NameNode").withChild(label("m_NameLabel", 0, 0)))
        .withChild(cardSprite("colour1.png", 60, 80).member(lw::kDocumentRoot, "m_ColorSprite"));
}

class CardTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        loadSheet("cards.plist", cardFrames());
        // The ready poses live in the four sheets the factory loads itself.
        writeReadyPoseSheets(*m_Folders, {FrameArt("QUV_Character_5_Ready.png", 200, 200, kRed)});
        write("QUV_UIControl_CardSmall.ccbi", layout(smallCardLayout()));
        write("QUV_UIControl_CardLarge.ccbi", layout(largeCardLayout()));
        write("CardAnimations.plist", animationList({{"QUV_Anim_Card_Blue", {"colour1.png", "colour2.png"}, 0.1},
                                                     {"QUV_Anim_Card_Purple", {"colour3.png"}, 0.1}}));
        loadTables();
    }

    void loadTables()
    {
        const struct {
            unsigned int id, texture;
            uint8_t quality, profession;
            const char* name;
        } heroes[] = {{kBlueHero, 5, 3, 1, "甲"}, {kPurpleWalker, 6, 4, 6, "乙"}, {kPlainHero, 7, 1, 2, "丙"}};
        std::vector<std::string> records;
        for (const auto& h : heroes) {
            datafixtures::NpcBaseRecord record;
            record.id = h.id;
            record.texture = h.texture;
            record.quality = h.quality;
            record.profession = h.profession;
            record.name = h.name;
            records.push_back(record.bytes());
        }
        write("NpcBase.obj", datafixtures::objTable(records, 323));
        datafixtures::EquipBaseRecord sword;
        sword.id = kGreenSword;
        sword.quality = 2;
        sword.name = "剑";
        write("EquipBase.obj", datafixtures::objTable({sword.bytes()}, 311));
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(tables->loadNpcBase("NpcBase.obj"));
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
    }

    static bool shows(cc::CCSprite* sprite, const char* frameName)
    {
        return sprite && sprite->isFrameDisplayed(frame(frameName));
    }
    // An empty sprite: nothing to draw.
    static bool showsNothing(cc::CCSprite* sprite) { return sprite->getContentSize().equals(cc::CCSizeZero); }
};

} // namespace uitest
