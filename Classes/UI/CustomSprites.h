#pragma once

#include <map>
#include <string>

#include "ccTypes.h"
#include "cocoa/CCObject.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
class CCNode;
class CCRenderTexture;
class CCSprite;
class CCSpriteFrame;
}

class CardSmallControl;

// The small layouts customNode builds, by the value that names each.
enum CustomSpriteControlType {
    kCustomSpriteChooseHeroMoushiUnselected = 0,
    kCustomSpriteChooseHeroMoushiSelected = 1,
    kCustomSpriteChooseHeroZhanshiUnselected = 2,
    kCustomSpriteChooseHeroZhanshiSelected = 3,
    kCustomSpriteChooseHeroGongshouUnselected = 4,
    kCustomSpriteChooseHeroGongshouSelected = 5,
    kCustomSpriteMenuButtonHMZL = 6,
    kCustomSpriteMenuButtonQXGJ = 7,
    kCustomSpriteButtonKaiQi = 8,
    kCustomSpriteButtonZhaoCai = 9,
    kCustomSpriteButtonDianYiCi = 10,
    kCustomSpriteButtonDianShiCi = 11,
    kCustomSpriteButtonJieShou = 12,
    kCustomSpriteButtonJuJue = 13,
    kCustomSpriteButtonHuanJiang = 14,
    kCustomSpriteButtonSell = 15,
    kCustomSpriteButtonHeCheng = 16,
    kCustomSpriteButtonXuanZe = 17,
    kCustomSpriteButtonPaiHangBang = 18,
    kCustomSpriteButtonJiHuo = 19,
    kCustomSpriteButtonDuihuan = 20,
    kCustomSpriteCloseButton = 21,
    kCustomSpriteButtonStartGame = 22,
    kCustomSpriteZhanghaoDengluButton = 23,
    kCustomSpriteButtonConfirm = 24,
    kCustomSpriteJinnangRewardJJD = 25,
    kCustomSpriteJinnangRewardTongqian = 26,
    kCustomSpriteJinnangRewardEquip = 27,
    kCustomSpriteJinnangRewardEquipPiece = 28,
    kCustomSpriteSettingDuihuan = 29,
    kCustomSpriteSettingGonggao = 30,
    kCustomSpriteJiangliSmallCard = 31,
};

// The layout file of each control type; made on first use and kept.
const std::map<int, std::string>& ccb_control_map();

// The one place that knows which layout, frame or composition makes each shared piece
// of the interface. Every builder returns new autoreleased nodes; frame getters return
// frames owned by the sprite-frame cache, null when the frame is not there.
class CustomSprites {
public:
    // The control type's layout, read through the game's loader library; null for a
    // type outside the map, without reading anything.
    static cc::CCNode* customNode(CustomSpriteControlType type);

    // Button faces and placeholders, each its own layout. Those read through the
    // engine's own loader library:
    static cc::CCNode* normalButtonSpriteForEvolve();
    static cc::CCNode* normalButtonSpriteForUpgrade();
    static cc::CCNode* normalButtonSpriteForZhaomu();
    static cc::CCNode* normalButtonSpriteForCancel();
    static cc::CCNode* normalButtonSpriteForZhuzhan();
    static cc::CCNode* normalButtonSpriteForShangzheng();
    static cc::CCNode* normalButtonSpriteForLingqu();
    static cc::CCNode* normalButtonSpriteForTiaozhan();
    static cc::CCNode* buttonSpriteForQuitItem();
    static cc::CCNode* buttonSpriteForContinueItem();
    static cc::CCNode* buttonSpriteForXiejia();
    static cc::CCNode* chapterBackgroundNodeNormal();
    static cc::CCNode* chapterBackgroundNodeHard();
    // Those whose root is a sprite:
    static cc::CCSprite* cancelButtonSprite();
    static cc::CCSprite* challengeHardButtonSprite();
    static cc::CCSprite* challengeNextButtonSprite();
    static cc::CCSprite* replaceButtonSprite();
    static cc::CCSprite* collectButtonSprite();
    static cc::CCSprite* qianghuaButtonSprite();
    static cc::CCSprite* yijianshaixuanButtonSprite();
    static cc::CCSprite* wujiangshengjiButtonSprite();
    static cc::CCSprite* wujiangjinjieButtonSprite();
    static cc::CCSprite* deleteFriendButtonSprite();
    static cc::CCSprite* equipPlaceholderForWeapon();
    static cc::CCSprite* equipPlaceholderForArmor();
    static cc::CCSprite* equipPlaceholderForDecoration();
    static cc::CCSprite* heroReadyCardPlaceholder();

    // The system bar's button of an item type (1 to 8), plain or showing the selected
    // frame; null for other items.
    static cc::CCSprite* systemButtonSprite(int item);
    static cc::CCSprite* systemButtonHighlightedSprite(int item);

    // A settings item with the title centred on it (none for a null title).
    static cc::CCSprite* settingItemSpriteWithTitleChild(cc::CCSprite* title);
    // The switch items keep their mark (tag 2) only when on; the others have neither
    // switch part (tags 1 and 2).
    static cc::CCSprite* backgroundMusicSettingSprite(bool on);
    static cc::CCSprite* gameSoundEffectSettingSprite(bool on);
    static cc::CCSprite* bindAccountSettingSprite();
    static cc::CCSprite* backToLoginSettingSprite();

    // Equipment sub-tabs: the selection mark (tag 1) shown when selected, the label
    // (tag 2) naming the slot.
    static cc::CCNode* equipSubTabNodeForWeapon(bool selected);
    static cc::CCNode* equipSubTabNodeForArmor(bool selected);
    static cc::CCNode* equipSubTabNodeForDecoration(bool selected);

    // Tab headers: a grey tab with its title; with the flag set only the title shows.
    static cc::CCSprite* todayTabNormalSprite(bool selected);
    static cc::CCSprite* yesterdayTabNormalSprite(bool selected);
    static cc::CCSprite* chapterTabNormalSprite(bool selected);
    static cc::CCSprite* chapterTabHardSprite(bool selected);
    static cc::CCSprite* npcTableTabNPCSprite(bool selected);
    static cc::CCSprite* npcTableTabSoulSprite(bool selected);
    static cc::CCSprite* awardTableTabDailySprite(bool selected);
    static cc::CCSprite* awardTableTabAchievementSprite(bool selected);
    static cc::CCSprite* equipTitleTabSprite(bool selected);
    static cc::CCSprite* equipPieceTitleTabSprite(bool selected);
    static cc::CCSprite* friendTabNormalSprite(bool selected);
    static cc::CCSprite* searchTabNormalSprite(bool selected);

    // Node utilities.
    static void addBadge(cc::CCNode* node, cc::CCNode* badge);
    static void addAchievementBadge(cc::CCNode* node, cc::CCNode* badge);
    // An invisible item over the menu's whole area.
    static void addBlankMenuItem(cc::CCMenu* menu, cc::CCObject* target, cc::SEL_MenuHandler selector);
    // The item keeps its look; its tap area becomes the image scaled around its centre.
    static void expandMenuItemTouchArea(cc::CCMenuItemImage* item, cc::CCNode* image, float scaleX, float scaleY);
    // The node drawn into a 16-bit render texture of its (whole-number) size, tinted.
    static cc::CCRenderTexture* renderTextureWithBlendColor(cc::CCNode* node, const cc::ccColor3B& color);

    // Frames chosen by quality, profession, type, rank or name.
    static cc::CCSpriteFrame* largeCardFrame(int quality);
    static cc::CCSpriteFrame* smallCardFrame(int quality);
    static cc::CCSpriteFrame* soulSpriteFrame(int quality);
    static cc::CCSpriteFrame* heroProfessionIcon(int profession);
    static cc::CCSpriteFrame* heroProfessionIconForTable(int profession);
    static cc::CCSpriteFrame* equipEffectTypeIconSpriteFrame(int type);
    static cc::CCSpriteFrame* rankTopThreeCrownSpriteFrame(int rank);
    static cc::CCSpriteFrame* ggzjRankFirstCrownSpriteFrame();
    static cc::CCSpriteFrame* ggzjRankSecondCrownSpriteFrame();
    static cc::CCSpriteFrame* ggzjRankThirdCrownSpriteFrame();
    static cc::CCSpriteFrame* ggzjRankSingleNumberSpriteFrame(unsigned int digit);
    static cc::CCSpriteFrame* smallCardBackFrame();
    static cc::CCSpriteFrame* chapterNameSpriteFrame(const char* name);
    static cc::CCSpriteFrame* equipSpriteFrame(unsigned int equipId);
    static cc::CCSpriteFrame* skillIconSpriteFrame(unsigned int skillId);
    // Loads the ready-pose sheets whose textures are not cached yet, then looks up.
    static cc::CCSpriteFrame* characterReadySpriteFrameByCharacterID(unsigned int characterId);
    // Looked up as they are: their sheets are loaded by whoever shows them.
    static cc::CCSpriteFrame* characterWalkDownSpriteFrameByCharacterID(unsigned int characterId);
    static cc::CCSpriteFrame* characterWalkUpSpriteFrameByCharacterID(unsigned int characterId);

    // Sprites and nodes; null where their frame is missing.
    static cc::CCSprite* characterWalkDownSpriteByCharacterID(unsigned int characterId);
    static cc::CCSprite* characterWalkUpSpriteByCharacterID(unsigned int characterId);
    static cc::CCSprite* equipSprite(unsigned int equipId);
    static cc::CCSprite* chapterIcon(int chapter, bool finished);
    // The rank in ranking digits, centred (a negative rank shows 0).
    static cc::CCNode* rankNumberNormalNode(int rank);
    // Two ranking digits, a leading zero below 10 (numbers above 99 show 99).
    static cc::CCNode* ggzjRankDualNumberNode(unsigned int number);
    static cc::CCSprite* tongQianCardSprite();
    static cc::CCSprite* yuanBaoCardSprite();
    static cc::CCSprite* jjdCardSprite();
    static cc::CCSprite* tvmlCardSprite();

    // An equipment reward: its picture at 0.4, clipped to the quality's card background;
    // a piece mark over it when asPiece. Null without a background for the quality.
    static cc::CCSprite* equipCardAwardSprite(unsigned int equipId, bool asPiece);

    // Small cards (null when the card's layout cannot be read). An equipment model with
    // only its quality and picture:
    static CardSmallControl* equipCard(unsigned int equipId);
    // A hero reward: the model's default quality and ready pose; as a soul, the quality's
    // soul mark at the card's centre.
    static CardSmallControl* npcCardAwardSprite(unsigned int characterId, bool asSoul);
    // Fill a card with a model: a hero's default quality, name and ready pose (walk-down
    // pose without one), or an equipment item's quality, name and picture. The flags go
    // to the card as given: level shown, nothing, name shown. A null card is left alone.
    static void updateCharacterSmallCard(CardSmallControl* card, int characterId, int level, bool showLevel, bool,
                                         bool showName);
    static void updateEquipSmallCard(CardSmallControl* card, int equipId, int level, bool showLevel, bool,
                                     bool showName);

    // White for qualities without a colour of their own.
    static cc::ccColor3B getQualityColor(int quality);

private:
    CustomSprites() = delete;
};
