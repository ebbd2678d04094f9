#include "SampleArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "CampaignLayouts.h"
#include "EquipmentLayouts.h"
#include "SummonShopLayouts.h"
#include "HeroLayouts.h"
#include "ModeLayouts.h"
#include "ResultLayouts.h"
#include "SampleLayouts.h"
#include "SampleMedia.h"
#include "SampleFormats.h"
#include "Painters.h"
#include "SampleCampaign.h"
#include "SpriteSheet.h"

namespace sampleart {

namespace {

using sample::UnitModel;

// Characters are spread over four sheets, as the game's atlases are: heroes first.
int characterSheet(const UnitModel& model)
{
    const bool enemy = model.id >= 200;
    const unsigned first = enemy ? 21 : 1;
    return (enemy ? 3 : 1) + (model.texture - first >= 4 ? 1 : 0);
}

std::vector<const UnitModel*> allModels()
{
    std::vector<const UnitModel*> models;
    for (const UnitModel& model : sample::heroModels())
        models.push_back(&model);
    for (const UnitModel& model : sample::enemyModels())
        models.push_back(&model);
    return models;
}

void writeSheet(const SpriteSheet& sheet, const std::string& root, const std::string& stem,
                std::vector<std::string>& failures)
{
    if (!sheet.write(root, stem))
        failures.push_back(stem + ".plist");
}

void writeList(const AnimationList& list, const std::string& root, const std::string& name,
               std::vector<std::string>& failures)
{
    if (!list.write(root, name))
        failures.push_back(name);
}

// Walk frames (battle atlases) and ready poses (menu atlases) of every unit.
void writeCharacters(const std::string& root, std::vector<std::string>& failures)
{
    SpriteSheet walks[5], ready[5];
    AnimationList animations;
    static const char* const kSides[] = {"", "Up", "Down", "Left"};
    for (const UnitModel* model : allModels()) {
        const bool enemy = model->id >= 200;
        const int sheet = characterSheet(*model);
        const std::string stem = "QUV_Character_" + std::to_string(model->texture);
        for (int direction = 1; direction <= 3; ++direction) {
            std::vector<std::string> frames;
            for (int step = 0; step < 2; ++step) {
                const std::string frame = stem + "_Walk_" + kSides[direction] + "_" + std::to_string(step + 1) + ".png";
                walks[sheet].add(frame, unitFigure(*model, enemy, direction, step));
                frames.push_back(frame);
            }
            animations.add(stem + "_Walk_" + kSides[direction], frames, 0.18f);
        }
        ready[sheet].add(stem + "_Ready.png", unitPortrait(*model, enemy));
        // The pick-up pictures of summoned units show the walk-down figure outside battle too.
        ready[sheet].add(stem + "_Walk_Down_1.png", unitFigure(*model, enemy, 2, 0));
        ready[sheet].add(stem + "_Walk_Up_1.png", unitFigure(*model, enemy, 1, 0));
    }
    for (int i = 1; i <= 4; ++i) {
        writeSheet(walks[i], root, "QUV_Texture_Character_" + std::to_string(i), failures);
        writeSheet(ready[i], root, "QUV_Texture_Character_Ready_" + std::to_string(i), failures);
    }
    writeList(animations, root, "CharacterAnimation.plist", failures);
}

struct Effect {
    const char* animation;  // null for a single frame
    const char* frameStem;  // frames "<stem>_1.png" ..., or the one frame "<stem>.png"
    int frames;
    int size;
    EffectStyle style;
    uint32_t colour;
};

// Battle effects: skill visuals and projectiles on the skill atlas, the rest on the effect
// atlas; all their animations in the skill animation list.
void writeEffects(const std::string& root, std::vector<std::string>& failures)
{
    static const Effect kSkillEffects[] = {
        {"QUV_SkillEffect_Sword", "QUV_Attack_Sword", 4, 96, EffectStyle::Slash, 0xe8f0ff},
        {"QUV_Attack_Bayonet", "QUV_Attack_Bayonet", 4, 80, EffectStyle::Slash, 0xffd27a},
        {"QUV_Attack_Bayonet_Senior", "QUV_Attack_Bayonet_Senior", 4, 96, EffectStyle::Slash, 0xffa040},
        {"QUV_SkillEffect_IncreaseLife_Release", "QUV_Attack_Increase_Life_Release", 4, 96, EffectStyle::Sparkle,
         0x7af08a},
        {"QUV_SkillEffect_Bullet", "QUV_Attack_Bullet", 2, 28, EffectStyle::Glow, 0xffe070},
        {"QUV_SkillEffect_Lightning", "QUV_Attack_Lightning", 3, 96, EffectStyle::Bolt, 0xbfd8ff},
        {"QUV_SkillEffect_Pilizhan", "QUV_Attack_Pilizhan", 4, 96, EffectStyle::Bolt, 0x9fc0ff},
        {"QUV_SkillEffect_Fireball_Explode", "QUV_Attack_Fireball_Explode", 4, 96, EffectStyle::Burst, 0xff7a30},
        {"QUV_SkillEffect_Flames", "QUV_Attack_Flames", 3, 64, EffectStyle::Flame, 0xff8a20},
        {"QUV_SkillEffect_Flames_Enemy", "QUV_Attack_Flames_Enemy", 3, 64, EffectStyle::Flame, 0xd040ff},
        {nullptr, "QUV_Attack_Fireball", 1, 32, EffectStyle::Glow, 0xff7a30},
        {nullptr, "QUV_Attack_Arrow", 1, 32, EffectStyle::Slash, 0xe0c890},
        {nullptr, "QUV_Attack_Ice", 1, 28, EffectStyle::Glow, 0x9fe8ff},
        {nullptr, "QUV_Attack_Poison", 1, 28, EffectStyle::Glow, 0x8adf4a},
        {nullptr, "QUV_Attack_Ice_Arrow", 1, 32, EffectStyle::Glow, 0x9fe8ff},
        {nullptr, "QUV_Attack_Fire_Arrow", 1, 32, EffectStyle::Glow, 0xff9040},
        {nullptr, "QUV_Attack_Cuidufeidao", 1, 28, EffectStyle::Glow, 0x8adf4a},
    };
    static const Effect kBattleEffects[] = {
        {"QUV_Attack_Hit", "QUV_Attack_Hit", 3, 64, EffectStyle::Burst, 0xfff0a0},
        {nullptr, "QUV_Attack_Hit", 1, 64, EffectStyle::Burst, 0xfff0a0},
        {"QUV_Character_Dead", "QUV_Character_Dead", 4, 72, EffectStyle::Smoke, 0xb0b0b0},
        {"QUV_Born_Effect", "QUV_Born_Effect", 4, 80, EffectStyle::Ring, 0xfff2b0},
        {"QUV_Effect_Collide", "QUV_Effect_Collide", 3, 80, EffectStyle::Burst, 0xffffff},
        {"QUV_Special_Skill_Ready", "QUV_Special_Skill_Ready", 4, 40, EffectStyle::Sparkle, 0xffe070},
        {"QUV_Shield_Effect", "QUV_Shield_Effect", 3, 80, EffectStyle::Ring, 0x8fb8ff},
        {"QUV_Sword_Effect", "QUV_Sword_Effect", 3, 80, EffectStyle::Sparkle, 0xff8a6a},
        {"QUV_Pickup_Prop", "QUV_Pickup_Prop", 4, 64, EffectStyle::Ring, 0xfff2b0},
        {"QUV_Attack_Speedup", "QUV_Attack_Speedup", 3, 64, EffectStyle::Ring, 0x7af0ff},
        {"QUV_Character_Poisoning", "QUV_Attack_Poisoning", 3, 56, EffectStyle::Smoke, 0x8adf4a},
        {"QUV_SkillEffect_Frozen", "QUV_Attack_Frozen", 3, 64, EffectStyle::Sparkle, 0x9fe8ff},
        {"QUV_SkillEffect_Burn", "QUV_Attack_Burn", 3, 56, EffectStyle::Flame, 0xff7a30},
        {"QUV_Attack_Winding", "QUV_Attack__Winding", 3, 64, EffectStyle::Ring, 0x6fbf4a},
        {"QUV_SkillEffect_Speedup_Release", "QUV_Attack_Speedup_Release", 3, 72, EffectStyle::Ring, 0x7af0ff},
        {"QUV_SkillEffect_CuiduFeidao_Hit", "QUV_Attack_Cuidufeidao_Hit", 3, 56, EffectStyle::Burst, 0x8adf4a},
        {"QUV_SkillEffect_Pilizhan_Hit", "QUV_Attack_Pilizhan_Hit", 3, 72, EffectStyle::Bolt, 0x9fc0ff},
        {"QUV_Attack_Bayonet_Hit", "QUV_Attack_Bayonet_Hit", 3, 56, EffectStyle::Burst, 0xffd27a},
        {"QUV_Attack_Bayonet_Senior_Hit", "QUV_Attack_Bayonet_Senior_Hit", 3, 64, EffectStyle::Burst, 0xffa040},
        {"QUV_SkillEffect_IncreaseLife", "QUV_Attack_Increase_Life", 3, 64, EffectStyle::Sparkle, 0x7af08a},
        {"QUV_Attack_Angry", "QUV_Attack_Angry", 3, 56, EffectStyle::Flame, 0xff4040},
        {"QUV_Attack_Shield", "QUV_Attack_Shield", 3, 64, EffectStyle::Ring, 0x8fb8ff},
        {"QUV_Attack_Wild", "QUV_Attack_Wild", 3, 56, EffectStyle::Burst, 0xffa040},
        {"QUV_SkillEffect_Lightning_Stroke", "QUV_Attack_Lightning_Stroke", 3, 72, EffectStyle::Bolt, 0xd8e4ff},
    };
    SpriteSheet skill, effect;
    AnimationList animations;
    const auto addAll = [&animations](SpriteSheet& sheet, const Effect& e) {
        if (!e.animation) {
            sheet.add(std::string(e.frameStem) + ".png",
                      effectFrame(e.style, Colour::rgb(e.colour), e.size, 0, 2));
            return;
        }
        std::vector<std::string> frames;
        for (int i = 0; i < e.frames; ++i) {
            frames.push_back(std::string(e.frameStem) + "_" + std::to_string(i + 1) + ".png");
            sheet.add(frames.back(), effectFrame(e.style, Colour::rgb(e.colour), e.size, i, e.frames));
        }
        animations.add(e.animation, frames, 0.08f);
    };
    for (const Effect& e : kSkillEffects)
        addAll(skill, e);
    for (const Effect& e : kBattleEffects)
        addAll(effect, e);
    Image home = panel(120, 120);
    home.text("营地", 0, 0, 120, 120, 40, palette::kText);
    effect.add("QUV_Character_Nmrq_Home.png", home);

    // Pick-ups, with the turning coins.
    SpriteSheet items;
    for (int kind = 1; kind <= 2; ++kind) {
        const std::string stem = kind == 1 ? "QUV_Item_1_Silver" : "QUV_Item_2_Gold";
        std::vector<std::string> frames;
        for (int i = 0; i < 4; ++i) {
            frames.push_back(stem + "_" + std::to_string(i + 1) + ".png");
            items.add(frames.back(), pickUp(kind, i));
        }
        animations.add(stem, frames, 0.1f);
    }
    static const char* const kItemNames[] = {"", "", "", "QUV_Item_3_Blood.png", "QUV_Item_4_Sword.png",
                                             "QUV_Item_5_Shield.png", "QUV_Item_6_Bomb.png", "QUV_Item_7_Peach.png",
                                             "QUV_Item_8_Horse.png", "QUV_Item_9_Box.png"};
    for (int kind = 3; kind <= 9; ++kind)
        items.add(kItemNames[kind], pickUp(kind));
    Image shadow(40, 16);
    shadow.ellipse(20, 8, 16, 5, Colour{0, 0, 0, 90});
    items.add("QUV_Item_Shadow.png", shadow);
    items.add("QUV_Item_Star.png", effectFrame(EffectStyle::Sparkle, palette::kGold, 32, 0, 1));

    // The battle scene's own pictures, its mode panels' and its finish banner's go with the
    // skills into the battle atlas, so the battle's screens read no sheet of their own and
    // leave nothing behind when the atlas is released after the battle.
    skill.add(samplelayouts::battleScenePictures());
    skill.add(modelayouts::battlePanelPictures());
    skill.add(resultlayouts::battleBannerPictures());
    // So are the damage and heal numbers' glyphs, the page their fonts name.
    skill.add(samplemedia::battleFontPictures());
    SheetLayout skillLayout;
    if (skill.write(root, "QUV_Texture_Skill", true, &skillLayout))
        samplemedia::writeBattleFonts(root, "QUV_Texture_Skill.pvr.ccz", skillLayout, failures);
    else
        failures.push_back("QUV_Texture_Skill.plist");
    writeSheet(effect, root, "QUV_Texture_Effect", failures);
    writeSheet(items, root, "QUV_Texture_Item_1", failures);
    writeList(animations, root, "SkillAnimation.plist", failures);
}

// A frame of the interface and how it is drawn.
using UiFrame = Picture;

Image starImage(int size, Colour colour)
{
    Image image(size, size);
    std::vector<float> points;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 ? 0.42f : 1.0f) * size / 2.0f, a = -3.14159265f / 2 + i * 3.14159265f / 5;
        points.push_back(size / 2.0f + r * std::cos(a));
        points.push_back(size / 2.0f + r * std::sin(a));
    }
    image.polygon(points, colour);
    return image;
}

// A settings row's title: its words alone, light on the row.
Image settingTitle(const std::string& words)
{
    Image image(200, 56);
    image.text(words, 0, 0, 200, 56, 34, palette::kText);
    return image;
}

// A volume of the collection book: a scroll with its name across its head. The middle of
// its right half stays clear: the book's entrance puts its count badge there.
Image volumeScroll(const std::string& name)
{
    Image image = plate("", 160, 200, palette::kTrim.shade(-0.2f));
    image.text(name, 0, 14, 160, 64, 50, palette::kText);
    return image;
}

// The interface frames, by atlas. Labels are the game's own words (Simplified Chinese).
std::map<std::string, std::vector<UiFrame>> interfaceFrames()
{
    const Colour blue = Colour::rgb(0x3f7fd9), red = Colour::rgb(0xc8413a), purple = Colour::rgb(0x8a4fd0),
                 green = Colour::rgb(0x4fa05a), grey = Colour::rgb(0x6a7078);
    std::map<std::string, std::vector<UiFrame>> sheets;
    auto& ui = sheets["QUV_Texture_UI"];
    ui = {
        {"QUV_UI_HealthBackground.png", [] { return bar(48, 8, Colour::rgb(0x2a2a2a)); }},
        {"QUV_UI_Health.png", [] { return bar(48, 8, palette::kEnemy); }},
        {"QUV_UI_Health_Green.png", [] { return bar(48, 8, palette::kHeal); }},
        {"QUV_UI_Character_Task.png", [] { return roundIcon("!", palette::kGold, 28); }},
        {"QUV_UI_Character_help.png", [] { return roundIcon("+", palette::kHeal, 28); }},
        {"QUV_UI_Friend_Hero.png", [] { return roundIcon("友", palette::kHero, 32); }},
        {"QUV_UI_Stage_Sword.png", [=] { return roundIcon("攻", red, 36); }},
        {"QUV_UI_Stage_Shield.png", [=] { return roundIcon("防", blue, 36); }},
        {"QUV_UI_Stage_Horse.png", [=] { return roundIcon("速", green, 36); }},
        {"QUV_UI_Power_Bar.png", [] { return bar(160, 18, palette::kHeal); }},
        {"QUV_UI_Prestige_Bar.png", [] { return bar(160, 18, palette::kGold); }},
        {"QUV_UI_Hero_Exp.png", [] { return bar(120, 12, Colour::rgb(0x5fb0f0)); }},
        {"QUV_UI_Hero_Exp_Background.png", [] { return bar(120, 12, Colour::rgb(0x2a2a2a)); }},
        {"QUV_UI_Hero_Star.png", [] { return starImage(24, palette::kGold); }},
        {"QUV_UI_Hero_Upgrade_Star.png", [] { return starImage(32, palette::kGold); }},
        {"QUV_UI_Gold.png", [] { return roundIcon("元", palette::kGold, 32); }},
        {"QUV_UI_GuangBan.png", [] {
             Image glow(96, 96);
             glow.radialGlow(48, 48, 48, palette::kGold.withAlpha(200), palette::kGold.withAlpha(0));
             return glow;
         }},
        // The system bar's selected button: a lit face of the buttons' size, under their word.
        {"QUV_UI_Main_Button_Selected.png", [] {
             Image face = plate("", 80, 80, palette::kPanelLight.shade(0.1f));
             face.roundFrame(2, 2, 76, 76, 18, 3, palette::kGold);
             return face;
         }},
        {"QUV_UI_Message_Hint2.png", [=] { return roundIcon("!", red, 28); }},
        // The splash's second button opens the other accounts' sign-in, not the game: it says
        // so, in a quieter blue than the way in.
        {"QUV_UI_Login.png", [] { return button("切换账号", 220, 72, ButtonLook::Normal, palette::kPanelLight); }},
        {"QUV_UI_Login_Hint.png", [] { return plate("点击登录", 200, 40, palette::kPanel, 22); }},
        {"QUV_UI_Pass.png", [] { return plate("通关", 140, 60, palette::kHeal.shade(-0.3f)); }},
        {"QUV_UI_Perfect.png", [] { return plate("完美", 140, 60, palette::kGold.shade(-0.3f)); }},
        {"QUV_UI_BattleWin2.png", [] { return plate("胜利", 240, 90, palette::kGold.shade(-0.25f)); }},
        {"QUV_UI_BattleEnd.png", [=] { return plate("战斗结束", 240, 90, grey); }},
        {"QUV_UI_Pass_Stage_Reward_Gold.png", [] { return roundIcon("赏", palette::kGold, 36); }},
    };
    auto& ui2 = sheets["QUV_Texture_UI_2"];
    static const char* const kProfessions[][2] = {{"Zhan", "战"}, {"Ci", "刺"}, {"Mou", "谋"}, {"Gong", "弓"}, {"Dao", "道"}};
    for (const auto& profession : kProfessions) {
        const std::string word = profession[1];
        ui2.push_back({std::string("QUV_UI_Profession_") + profession[0] + ".png", [=] { return roundIcon(word, purple, 36); }});
        ui2.push_back({std::string("QUV_UI_Hero_List_Profession_") + profession[0] + ".png",
                       [=] { return roundIcon(word, purple, 28); }});
    }
    static const std::pair<const char*, int> kSouls[] = {{"White", 1}, {"Green", 2}, {"Blue", 3}, {"Purple", 4}};
    for (const auto& soul : kSouls) {
        const int quality = soul.second;
        ui2.push_back({std::string("QUV_UI_Hero_Soul_") + soul.first + ".png",
                       [=] { return roundIcon("魂", qualityColour(quality), 40); }});
        ui2.push_back({std::string("QUV_UI_Hero_Soul_Background_") + soul.first + ".png",
                       [=] { return cardFrame(quality, 96, 96); }});
    }
    const std::vector<UiFrame> more = {
        {"QUV_UI_List_Icon_Attack.png", [=] { return roundIcon("攻", red, 28); }},
        {"QUV_UI_List_Icon_Defence.png", [=] { return roundIcon("防", blue, 28); }},
        {"QUV_UI_List_Icon_Life.png", [=] { return roundIcon("血", green, 28); }},
        {"QUV_UI_List_ContentFrame.png", [] { return listFrame(1); }},
        {"QUV_UI_List_ContentFrame_Choose.png", [] { return listFrame(5); }},
        {"QUV_UI_List_ContentFrame_Super.png", [] { return listFrame(4); }},
        {"QUV_UI_List_Title_Character.png", [] { return plate("武将", 160, 40, palette::kPanelLight); }},
        {"QUV_UI_List_Title_Equip.png", [] { return plate("装备", 160, 40, palette::kPanelLight); }},
        {"QUV_UI_List_Title_Equip_Fragment.png", [] { return plate("碎片", 160, 40, palette::kPanelLight); }},
        {"QUV_UI_Equip_Fragment1.png", [] { return roundIcon("片", palette::kTrim, 32); }},
        // A tab's ground; its title (at most 164 x 40) sits a little above its middle.
        {"QUV_UI_Tab_Grey.png", [=] { return plate("", 180, 60, grey); }},
        {"QUV_UI_Title_Chengjiu.png", [] { return plate("成就", 160, 40, palette::kPanelLight); }},
        {"QUV_UI_Title_Richang.png", [] { return plate("日常", 160, 40, palette::kPanelLight); }},
        // The settings rows' titles, in the middle of their rows, clear of a switch's place.
        {"QUV_UI_Set_Account.png", [=] { return settingTitle("绑定账号"); }},
        {"QUV_UI_Set_Music.png", [=] { return settingTitle("背景音乐"); }},
        {"QUV_UI_Set_Sound.png", [=] { return settingTitle("游戏音效"); }},
        {"QUV_UI_Set_Return_Login.png", [=] { return settingTitle("返回登录"); }},
        {"QUV_UI_Button_Friend.png", [=] { return button("好友", 120, 40, ButtonLook::Normal, blue); }},
        {"QUV_UI_Button_Get.png", [] { return button("领取", 120, 56, ButtonLook::Normal); }},
        {"QUV_UI_Button_Hero_Soul.png", [=] { return button("将魂", 120, 40, ButtonLook::Normal, purple); }},
        {"QUV_UI_Button_Purple.png", [=] { return button("", 120, 56, ButtonLook::Normal, purple); }},
        {"QUV_UI_Button_Red.png", [=] { return button("", 120, 56, ButtonLook::Normal, red); }},
        {"QUV_UI_Friend_Button_Add.png", [=] { return roundIcon("+", green, 40); }},
    };
    ui2.insert(ui2.end(), more.begin(), more.end());

    auto& ui3 = sheets["QUV_Texture_UI_3"];
    // The currencies' pictures. The achievement lists' titles and claimed mark, also named
    // "QUV_UI_Award_", are the social sheet's alone: a frame of the same name here, loaded
    // first, would stand in for them.
    static const char* const kAwards[][2] = {{"Coin", "元"}, {"Copper", "铜"}};
    for (const auto& award : kAwards) {
        const std::string word = award[1];
        ui3.push_back({std::string("QUV_UI_Award_") + award[0] + ".png",
                       [=] { return roundIcon(word, palette::kGold.shade(-0.2f), 48); }});
    }
    // The result panels and popups, shown after a battle, from the home menu's own sheets.
    const std::vector<Picture> results = resultlayouts::resultPictures();
    ui3.insert(ui3.end(), results.begin(), results.end());
    auto& ui4 = sheets["QUV_Texture_UI_4"];
    ui4 = {{"QUV_UI_Chapter_Name_Background.png", [] {
        using namespace samplelayouts;
        Image image(kNamePlateWidth, kNamePlateHeight);
        image.paste(plate("", kNamePlateWidth, kNamePlateFace, palette::kPanel), 0, (kNamePlateHeight - kNamePlateFace) / 2);
        return image;
    }}};
    // The new player's menu, the home menu and its panels.
    const std::vector<Picture> screens = samplelayouts::roadScreenPictures();
    ui4.insert(ui4.end(), screens.begin(), screens.end());
    auto& ui5 = sheets["QUV_Texture_UI_5"];
    ui5 = {{"QUV_Effect_Dianjiang_Light.png", [] { return effectFrame(EffectStyle::Glow, palette::kGold, 128, 2, 3); }},
           {"QUV_Effect_Dianjiang_Light2.png", [] { return effectFrame(EffectStyle::Burst, palette::kGold, 128, 2, 3); }}};
    // The brocade bag's opening effect, which the bag shop finds in the animation cache.
    for (const summonshoplayouts::Picture& picture : summonshoplayouts::preloadedPictures())
        ui5.push_back({picture.frame, picture.paint});

    auto& ggzj = sheets["QUV_Texture_UI_GGZJ"];
    static const char* const kRanks[][2] = {{"First", "1"}, {"Second", "2"}, {"Third", "3"}, {"Today", "今"},
                                            {"Yesterday", "昨"}};
    for (const auto& rank : kRanks) {
        const std::string word = rank[1];
        ggzj.push_back({std::string("QUV_UI_GGZJ_Rank_") + rank[0] + ".png", [=] { return roundIcon(word, palette::kTrim, 40); }});
    }
    // The digits ranks are written with.
    for (int digit = 0; digit <= 9; ++digit)
        ggzj.push_back({"QUV_UI_GGZJ_Rank_" + std::to_string(digit) + ".png",
                        [=] { return plate(std::to_string(digit), 28, 40, palette::kTrim.shade(-0.3f), 30); }});
    // The bonus sliders' knob (a slider's thumb, not a button), its round head above its
    // middle, where the slider holds it.
    ggzj.push_back({"QUV_UI_GGZJ_Button.png", [] {
                        Image knob(36, 54);
                        knob.ellipse(18, 44, 6, 6, palette::kGold.shade(-0.4f));
                        knob.ellipse(18, 18, 17, 17, palette::kGold.shade(-0.4f));
                        knob.ellipse(18, 18, 14, 14, palette::kGold);
                        return knob;
                    }});
    ggzj.push_back({"QUV_UI_GGZJ_Scroll_Bar_Grey.png", [=] { return bar(200, 16, grey); }});
    ggzj.push_back({"QUV_UI_GGZJ_Scroll_Bar_Light.png", [] { return bar(200, 16, palette::kGold); }});
    sheets["QUV_Texture_UI_JWC"] = {{"QUV_UI_JWC_Title.png", [] { return plate("校场", 200, 56, palette::kPanelLight); }}};
    sheets["QUV_Texture_UI_JXL"] = {
        {"QUV_UI_JXL_Title.png", [] { return plate("将星录", 200, 56, palette::kPanelLight); }},
        {"QUV_UI_JXL_Scroll_Hmzl.png", [] { return volumeScroll("上卷"); }},
        {"QUV_UI_JXL_Scroll_Qxgj.png", [] { return volumeScroll("下卷"); }}};

    auto& cards = sheets["QUV_Texture_Cards_1"];
    static const std::pair<const char*, int> kCards[] = {{"White", 1}, {"Green", 2}, {"Blue", 3}, {"Purple", 4}, {"Yellow", 5}};
    for (const auto& card : kCards) {
        const int quality = card.second;
        cards.push_back({std::string("QUV_Card_") + card.first + ".png", [=] { return cardFrame(quality, 132, 180); }});
    }
    cards.push_back({"QUV_Card_Back.png", [] { return plate("将", 132, 180, palette::kPanelLight, 64); }});
    cards.push_back({"QUV_Card_Back1.png", [] { return plate("将", 132, 180, palette::kTrim.shade(-0.4f), 64); }});
    cards.push_back({"QUV_Card_Jjd.png", [] { return roundIcon("丹", Colour::rgb(0xd05a9a), 96); }});
    // The items' pictures and the equipment effects' frames, looked up by name.
    for (const equipmentlayouts::Picture& picture : equipmentlayouts::preloadedPictures())
        cards.push_back({picture.frame, picture.paint});
    // The light behind a hero's picture on the card page.
    for (const equipmentlayouts::Picture& picture : herolayouts::preloadedPictures())
        cards.push_back({picture.frame, picture.paint});
    for (const char* colour : {"Blue", "Purple"})
        for (int i = 0; i < 4; ++i)
            cards.push_back({std::string("QUV_Anim_Card_") + colour + "_" + std::to_string(i + 1) + ".png", [=] {
                                 return effectFrame(EffectStyle::Sparkle, qualityColour(colour[0] == 'B' ? 3 : 4), 132, i, 4);
                             }});

    // The campaign map's chapter plates; the names of the frames are the game's, the
    // pictures ours.
    auto& chapterMap = sheets["QUV_Texture_Chaptermap_1"];
    static const char* const kChapterFrames[] = {"Changan", "Changsha", "Huanggong", "Julu", "Liaodong",
                                                 "Sishuiguan", "Wancheng", "Xuzhou", "Youzhou"};
    int index = 0;
    for (const char* frame : kChapterFrames) {
        const int number = ++index;
        chapterMap.push_back({std::string("QUV_UI_Battle_") + frame + ".png", [=] {
                                  Image picture = plate("", 180, 120, Colour::rgb(0x6a8a4a));
                                  picture.text("第" + std::to_string(number) + "章", 0, 0, 180, 120, 36, palette::kText);
                                  return picture;
                              }});
    }
    chapterMap.push_back({"QUV_UI_Battle_Tab_Normal.png", [] { return plate("普通", 140, 40, palette::kButton); }});
    chapterMap.push_back({"QUV_UI_Battle_Tab_Supper.png", [=] { return plate("精英", 140, 40, red); }});
    // The campaign screens' pictures, the cities and their fire, which the map looks up by
    // name, in a sheet no battle releases: the fire's animation holds its frames.
    const std::vector<Picture> campaign = samplelayouts::chapterMapPictures();
    sheets["QUV_Texture_UI_5"].insert(sheets["QUV_Texture_UI_5"].end(), campaign.begin(), campaign.end());

    // Loose item icons of the interface.
    sheets["QUV_Texture_Item_2"] = {
        {"QUV_Item_Jjd.png", [] { return roundIcon("丹", Colour::rgb(0xd05a9a), 48); }},
        {"QUV_Item_Talvekmiling.png", [] { return roundIcon("令", palette::kTrim, 48); }},
    };
    return sheets;
}

void writeInterface(const std::string& root, std::vector<std::string>& failures)
{
    for (const auto& [stem, frames] : interfaceFrames()) {
        SpriteSheet sheet;
        sheet.add(frames);
        writeSheet(sheet, root, stem, failures);
    }
    // The large cards' colour loops have a list of their own; their frames are in the
    // cards' sheet, which is preloaded.
    AnimationList cardColours;
    for (const char* colour : {"Blue", "Purple"}) {
        std::vector<std::string> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(std::string("QUV_Anim_Card_") + colour + "_" + std::to_string(i + 1) + ".png");
        cardColours.add(std::string("QUV_Anim_Card_") + colour, frames, 0.1f);
    }
    writeList(cardColours, root, "CardAnimations.plist", failures);
    // The interface animations of the shared list.
    AnimationList animations;
    samplelayouts::addCampaignAnimations(animations);
    equipmentlayouts::addEquipmentAnimations(animations);
    summonshoplayouts::addSummonShopAnimations(animations);
    herolayouts::addHeroAnimations(animations);
    writeList(animations, root, "Animations.plist", failures);
}

// The battle map's tile picture and the light masks.
void writeLooseImages(const std::string& root, std::vector<std::string>& failures)
{
    const int size = sample::kTileSize;
    Image tiles(size * 6, size);
    for (int kind = 0; kind < 6; ++kind)
        tiles.paste(tile(kind, size), kind * size, 0);
    if (!sampleformats::writeFile(root, "QUV_Tiles_Field.png",
                                  sampleformats::pngBytes(tiles.width(), tiles.height(), tiles.rgba())))
        failures.push_back("QUV_Tiles_Field.png");
    for (const sample::MapLayout& map : sample::maps()) {
        // Light falls off towards the edges. The battle blends the mask as source times
        // destination twice over, so mid grey leaves the field as drawn and white would
        // double it: the middle is mid grey, the edges darker.
        // The battle scales the mask to the map's width, keeping its shape: a quarter of
        // the map's points either way.
        Image mask(sample::kMapColumns * size / 4, map.height() / 4, Colour{255, 255, 255, 255});
        const float halfWidth = mask.width() / 2.0f, halfHeight = mask.height() / 2.0f;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const float dx = (x - halfWidth) / halfWidth, dy = (y - halfHeight) / halfHeight;
                const float light = std::clamp(1.15f - 0.45f * (dx * dx + dy * dy), 0.55f, 1.0f);
                const uint8_t v = static_cast<uint8_t>(128 * light);
                mask.rect(float(x), float(y), 1, 1, {v, v, uint8_t(v * (0.95f + 0.01f * map.id)), 255});
            }
        const std::string name = "light_mask/QUV_Light_Mask_" + std::to_string(map.id) + ".jpg";
        if (!sampleformats::writeFile(root, name, sampleformats::jpegBytes(mask.width(), mask.height(), mask.rgba())))
            failures.push_back(name);
    }
}

} // namespace

void writeArt(const std::string& root, std::vector<std::string>& failures)
{
    writeCharacters(root, failures);
    writeEffects(root, failures);
    writeInterface(root, failures);
    writeLooseImages(root, failures);
}

} // namespace sampleart
