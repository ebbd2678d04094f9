/*
 * Builds the game's shared interface pieces: layouts read from ccbi files, sprites put together
 * from cached frames, and frames looked up by names assembled from a quality, profession, id, rank
 * or chapter name. Layouts read as plain nodes use a fresh CCBReader over either the game's
 * default loader library from ResourceManage or the engine's shared one; layouts whose root must
 * be a sprite go through ResourceManage's own reader with a sprite loader. Every frame lookup goes
 * through the global sprite-frame cache, and small 1-based tables turn indexes into name parts, so
 * an index outside a table gives null without any lookup. Only the ready-pose lookup loads its
 * sheets first; every other lookup finds only frames already in the cache. The card helpers fill a
 * CardSmallControl with the quality, picture and name ResourceManage holds for a model.
 */
#include "UI/CustomSprites.h"

#include <cstring>
#include <vector>

#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCBReader/CCSpriteLoader.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "UI/CardSmallControl.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ccLog.h"
#include "textures/CCTextureCache.h"

using namespace cc;

// Keys are the CustomSpriteControlType values, and customNode finds its file through them. A type
// with no entry here has no layout.
const std::map<int, std::string>& ccb_control_map()
{
    // The map is created by the first call, under the language's one-time static initialisation,
    // and held through a pointer that is never freed, so the returned reference stays valid even
    // while statics are being destroyed.
    static const std::map<int, std::string>* map = new std::map<int, std::string>{
        {0, "QUV_Node_ChooseHero_Moushi_Unselected.ccbi"},
        {1, "QUV_Node_ChooseHero_Moushi_Selected.ccbi"},
        {2, "QUV_Node_ChooseHero_Zhanshi_Unselected.ccbi"},
        {3, "QUV_Node_ChooseHero_Zhanshi_Selected.ccbi"},
        {4, "QUV_Node_ChooseHero_Gongshou_Unselected.ccbi"},
        {5, "QUV_Node_ChooseHero_Gongshou_Selected.ccbi"},
        {6, "QUV_Sprite_MenuButtonHMZL.ccbi"},
        {7, "QUV_Sprite_MenuButtonQXGJ.ccbi"},
        {8, "QUV_Sprite_NormalButtonKaiQi.ccbi"},
        {9, "QUV_Sprite_NormalButtonZhaoCai.ccbi"},
        {10, "QUV_Sprite_NormalButtonDianYiCi.ccbi"},
        {11, "QUV_Sprite_NormalButtonDianShiCi.ccbi"},
        {12, "QUV_Sprite_NormalButtonJieShou.ccbi"},
        {13, "QUV_Sprite_NormalButtonJuJue.ccbi"},
        {14, "QUV_Sprite_NormalButtonHuanJiang.ccbi"},
        {15, "QUV_Sprite_NormalButtonSell.ccbi"},
        {16, "QUV_Sprite_NormalButtonHeCheng.ccbi"},
        {17, "QUV_Sprite_NormalButtonXuanZe.ccbi"},
        {18, "QUV_Sprite_NormalButtonPaiHangBang.ccbi"},
        {19, "QUV_Sprite_NormalButtonJiHuo.ccbi"},
        {20, "QUV_Sprite_NormalButtonDuihuan.ccbi"},
        {21, "QUV_Sprite_CloseButton.ccbi"},
        {22, "QUV_Sprite_NormalButtonStartGame.ccbi"},
        {23, "QUV_Sprite_ZhanghaoDengluButton.ccbi"},
        {24, "QUV_Sprite_NormalButtonConfirm.ccbi"},
        {25, "QUV_Node_JinnangReward_JJD.ccbi"},
        {26, "QUV_Node_JinnangReward_Tongqian.ccbi"},
        {27, "QUV_Node_JinnangReward_Equip.ccbi"},
        {28, "QUV_Node_JinnangReward_EquipPiece.ccbi"},
        {29, "QUV_Sprite_SettingDuihuan.ccbi"},
        {30, "QUV_Sprite_SettingGonggao.ccbi"},
        {31, "QUV_UIControl_JiangliSmallCard.ccbi"},
    };
    // Callers get a const reference, so they can read the map but never add to it or change it.
    return *map;
}

namespace {

// Every frame getter below comes down to this single cache lookup, which gives null when no frame
// of that name has been loaded.
CCSpriteFrame* frameNamed(const std::string& name)
{
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

// The name at the 1-based index of a table, or null outside it.
template <size_t N>
const char* nameAt(const char* const (&names)[N], int index)
{
    // Index 1 maps to names[0] and N to names[N - 1]. For example, kQualityNames gives "Purple"
    // for 4 and null for 0 or 5. N is cast to int so the comparison stays signed and a negative
    // index is rejected.
    return index >= 1 && index <= int(N) ? names[index - 1] : nullptr;
}

// A null name from nameAt passes straight through as a null frame, with no lookup.
CCSpriteFrame* frameAt(const char* name) { return name ? frameNamed(name) : nullptr; }

// A child centred on its parent's content.
void addCentred(CCNode* parent, CCNode* child)
{
    // The point is in the parent's local space, so it is the child's anchor point that lands on
    // the parent's centre.
    const CCSize& size = parent->getContentSize();
    child->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
    parent->addChild(child);
}

CCSprite* tabSprite(const char* titleFrame, bool selected)
{
    // Every tab shares the grey background, and only the title frame differs between them.
    CCSprite* background = CCSprite::createWithSpriteFrameName("QUV_UI_Tab_Grey.png");
    CCSprite* title = CCSprite::createWithSpriteFrameName(titleFrame);
    // Either frame missing gives no tab at all. Sprites already created are autoreleased, so
    // dropping them here needs no release.
    if (!background || !title) {
        CCLog("CustomSprites: tab %s lacks its frames", titleFrame);
        return nullptr;
    }
    const CCSize& size = background->getContentSize();
    // The title sits at 60% of the background's height rather than at its middle.
    title->setPosition(CCPoint(size.width * 0.5f, size.height * 0.6f));
    background->addChild(title);
    // Only the background's own opacity is set here; the title child keeps its own.
    if (selected)
        background->setOpacity(0);
    return background;
}

// A card with an item picture at its centre; the card alone when the item is missing.
CCSprite* itemCardSprite(const char* itemFrame)
{
    CCSprite* card = CCSprite::createWithSpriteFrameName("QUV_Card_Jjd.png");
    // No card frame means no sprite. A missing item frame, by contrast, still gives the bare card.
    if (!card)
        return nullptr;
    if (CCSprite* item = CCSprite::createWithSpriteFrameName(itemFrame))
        addCentred(card, item);
    return card;
}

// A node of ranking digits side by side, tagged from 0 at the left, centred.
CCNode* digitsNode(const std::vector<unsigned int>& digits)
{
    // Digits are laid out left to right in one row, each in a slot as wide as a digit frame.
    CCNode* node = CCNode::create();
    CCSize digitSize;
    int index = 0;
    for (unsigned int digit : digits) {
        CCSprite* sprite = CCSprite::createWithSpriteFrame(CustomSprites::ggzjRankSingleNumberSpriteFrame(digit));
        if (sprite) {
            // The tag is the digit's position and counts every digit, even one whose frame is
            // missing, so the second loop can find each sprite by its slot.
            node->addChild(sprite, 0, index);
            // The slot size comes from the last frame found, so all digit frames are taken to
            // share one size. With no frame found, the size stays zero and the node is 0 x 0.
            digitSize = sprite->getContentSize();
        }
        ++index;
    }
    // The width is known only once the sprites exist, which is why positioning needs a second
    // pass. For example, three digits 20 wide make a node 60 wide, with centres at x = 10, 30 and
    // 50.
    node->setContentSize(CCSize(digits.size() * digitSize.width, digitSize.height));
    for (int i = 0; i < index; ++i) {
        if (CCNode* sprite = node->getChildByTag(i))
            sprite->setPosition(CCPoint((i + 0.5f) * digitSize.width, 0.5f * digitSize.height));
    }
    // With the anchor at the centre, the node's position places the middle of the whole row.
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    return node;
}

// Quality 1 to 4 index this table through nameAt. Any other quality has no name.
const char* const kQualityNames[] = {"White", "Green", "Blue", "Purple"};

// For example, prefix "QUV_Card_" and quality 3 give "QUV_Card_Blue.png". A quality outside 1 to 4
// gives an empty string, and callers test for that before any lookup.
std::string qualityFrameName(const char* prefix, int quality)
{
    const char* name = nameAt(kQualityNames, quality);
    return name ? std::string(prefix) + name + ".png" : std::string();
}

// A layout read by a fresh reader over the library, with no owner or fallbacks.
CCNode* readLayout(extension::CCNodeLoaderLibrary* library, const char* file)
{
    // Each read gets its own reader, which lives only for this call. The reader is created over
    // the given library with no owner and no fallbacks.
    CCRefPtr<extension::CCBReader> reader = CCRefPtr<extension::CCBReader>::adopt(new extension::CCBReader(library));
    return reader->readNodeGraphFromFile(file);
}

CCNode* gameLayout(const char* file)
{
    // Reads with the loaders registered in the game's default library; customNode uses this.
    return readLayout(ResourceManage::sharedResourceMange()->getDefaultLibrary(), file);
}

CCNode* engineLayout(const char* file)
{
    // Reads with only the engine's shared loader library.
    return readLayout(extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary(), file);
}

CCSprite* spriteLayout(const char* file)
{
    // The cast gives null both when the read fails and when the layout's root is not a CCSprite.
    return dynamic_cast<CCSprite*>(
        ResourceManage::sharedResourceMange()->readNodeGraphFromFile("CCSprite", extension::CCSpriteLoader::loader(), file));
}

// A settings item with its title and without the children of the given tags.
CCSprite* settingItem(const char* titleFrame, std::initializer_list<int> removedTags)
{
    // A missing title frame passes null, which still yields the item, only without a title.
    CCSprite* item = CustomSprites::settingItemSpriteWithTitleChild(CCSprite::createWithSpriteFrameName(titleFrame));
    if (!item)
        return nullptr;
    // Tags 1 and 2 are the switch parts of the settings layout; each caller lists the ones its
    // item should not show.
    for (int tag : removedTags)
        item->removeChildByTag(tag);
    return item;
}

CCNode* equipSubTab(const char* label, bool selected)
{
    // Tag 1 holds the selection mark and tag 2 the label. Either child may be missing, or the
    // label may be of another type, and that part is then skipped.
    CCNode* tab = engineLayout("QUV_Node_EquipSubTab.ccbi");
    if (!tab)
        return nullptr;
    if (CCNode* mark = tab->getChildByTag(1))
        mark->setVisible(selected);
    if (CCLabelTTF* title = dynamic_cast<CCLabelTTF*>(tab->getChildByTag(2)))
        title->setString(label);
    return tab;
}

} // namespace

// The enum value is the map key. A type the map does not list gives null without any file being
// read.
CCNode* CustomSprites::customNode(CustomSpriteControlType type)
{
    const std::map<int, std::string>& map = ccb_control_map();
    const auto found = map.find(type);
    return found == map.end() ? nullptr : gameLayout(found->second.c_str());
}

// These layouts are read through the engine's shared loader library, not the game's default one.
CCNode* CustomSprites::normalButtonSpriteForEvolve() { return engineLayout("QUV_Sprite_JinjieButton.ccbi"); }
CCNode* CustomSprites::normalButtonSpriteForUpgrade() { return engineLayout("QUV_Sprite_UpgradeButton.ccbi"); }
CCNode* CustomSprites::normalButtonSpriteForZhaomu() { return engineLayout("QUV_Sprite_ButtonZhaomu.ccbi"); }
CCNode* CustomSprites::normalButtonSpriteForCancel() { return engineLayout("QUV_Sprite_NormalButtonCancel.ccbi"); }
CCNode* CustomSprites::normalButtonSpriteForZhuzhan() { return engineLayout("QUV_Sprite_NormalButtonZhuzhan.ccbi"); }
CCNode* CustomSprites::normalButtonSpriteForShangzheng() { return engineLayout("QUV_Sprite_NormalButtonShangzheng.ccbi"); }
CCNode* CustomSprites::normalButtonSpriteForLingqu() { return engineLayout("QUV_Sprite_NormalButtonLingqu.ccbi"); }
CCNode* CustomSprites::normalButtonSpriteForTiaozhan() { return engineLayout("QUV_Sprite_NormalButtonTiaozhan.ccbi"); }
CCNode* CustomSprites::buttonSpriteForQuitItem() { return engineLayout("QUV_Sprite_ButtonQuit.ccbi"); }
CCNode* CustomSprites::buttonSpriteForContinueItem() { return engineLayout("QUV_Sprite_ButtonContinue.ccbi"); }
CCNode* CustomSprites::buttonSpriteForXiejia() { return engineLayout("QUV_Sprite_ButtonXiejia.ccbi"); }
CCNode* CustomSprites::chapterBackgroundNodeNormal() { return engineLayout("QUV_UI_ChapterBackground_Normal.ccbi"); }
CCNode* CustomSprites::chapterBackgroundNodeHard() { return engineLayout("QUV_UI_ChapterBackground_Hard.ccbi"); }

// These go through spriteLayout, so a root that is not a sprite gives null.
CCSprite* CustomSprites::cancelButtonSprite() { return spriteLayout("QUV_Sprite_CancelButton.ccbi"); }
CCSprite* CustomSprites::challengeHardButtonSprite() { return spriteLayout("QUV_Sprite_ChallengeHardButton.ccbi"); }
CCSprite* CustomSprites::challengeNextButtonSprite() { return spriteLayout("QUV_Sprite_ChallengeNextButton.ccbi"); }
CCSprite* CustomSprites::replaceButtonSprite() { return spriteLayout("QUV_Sprite_ReplaceButton.ccbi"); }
CCSprite* CustomSprites::collectButtonSprite() { return spriteLayout("QUV_Sprite_CollectButton.ccbi"); }
CCSprite* CustomSprites::qianghuaButtonSprite() { return spriteLayout("QUV_Sprite_QianghuaButton.ccbi"); }
CCSprite* CustomSprites::yijianshaixuanButtonSprite() { return spriteLayout("QUV_Sprite_FilterCardButton.ccbi"); }
CCSprite* CustomSprites::wujiangshengjiButtonSprite() { return spriteLayout("QUV_Sprite_HeroUpgradeButton.ccbi"); }
CCSprite* CustomSprites::wujiangjinjieButtonSprite() { return spriteLayout("QUV_Sprite_HeroEvolveButton.ccbi"); }
CCSprite* CustomSprites::deleteFriendButtonSprite() { return spriteLayout("QUV_Sprite_DeleteFriendButton.ccbi"); }
CCSprite* CustomSprites::equipPlaceholderForWeapon() { return spriteLayout("QUV_Sprite_EquipPlaceholder_Weapon.ccbi"); }
CCSprite* CustomSprites::equipPlaceholderForArmor() { return spriteLayout("QUV_Sprite_EquipPlaceholder_Armor.ccbi"); }
CCSprite* CustomSprites::equipPlaceholderForDecoration()
{
    return spriteLayout("QUV_Sprite_EquipPlaceholder_Decoration.ccbi");
}
CCSprite* CustomSprites::heroReadyCardPlaceholder() { return spriteLayout("QUV_Sprite_HeroPlaceholder.ccbi"); }

// Items 1 to 8 map to Home through DailyTask in the order below; item 0, 9 or any other value
// gives null.
CCSprite* CustomSprites::systemButtonSprite(int item)
{
    static const char* const kButtons[] = {
        "QUV_Sprite_SystemButton_Home.ccbi",   "QUV_Sprite_SystemButton_Fight.ccbi",
        "QUV_Sprite_SystemButton_Friend.ccbi", "QUV_Sprite_SystemButton_Shop.ccbi",
        "QUV_Sprite_SystemButton_Manual.ccbi", "QUV_Sprite_SystemButton_Setting.ccbi",
        "QUV_Sprite_SystemButton_Contest.ccbi", "QUV_Sprite_SystemButton_DailyTask.ccbi",
    };
    const char* file = nameAt(kButtons, item);
    return file ? spriteLayout(file) : nullptr;
}

CCSprite* CustomSprites::systemButtonHighlightedSprite(int item)
{
    // The button is built from the same layout as the plain one; only its displayed frame differs.
    CCSprite* button = systemButtonSprite(item);
    if (button) {
        // When the shared selected frame is missing, the plain button is returned unchanged.
        if (CCSpriteFrame* selected = frameNamed("QUV_UI_Main_Button_Selected.png"))
            button->setDisplayFrame(selected);
    }
    return button;
}

CCSprite* CustomSprites::settingItemSpriteWithTitleChild(CCSprite* title)
{
    CCSprite* item = spriteLayout("QUV_Sprite_SettingItem.ccbi");
    if (item && title) {
        // With a centred anchor, the title's middle lands on the item's middle whatever the
        // title's size.
        title->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addCentred(item, title);
    }
    return item;
}

CCSprite* CustomSprites::backgroundMusicSettingSprite(bool on)
{
    // When on, the item keeps both switch children. When off, it drops the mark at tag 2 and keeps
    // tag 1.
    return on ? settingItem("QUV_UI_Set_Music.png", {}) : settingItem("QUV_UI_Set_Music.png", {2});
}

CCSprite* CustomSprites::gameSoundEffectSettingSprite(bool on)
{
    return on ? settingItem("QUV_UI_Set_Sound.png", {}) : settingItem("QUV_UI_Set_Sound.png", {2});
}

// Neither switch part applies to this item, so both tags 1 and 2 are removed.
CCSprite* CustomSprites::bindAccountSettingSprite() { return settingItem("QUV_UI_Set_Account.png", {1, 2}); }

CCSprite* CustomSprites::backToLoginSettingSprite() { return settingItem("QUV_UI_Set_Return_Login.png", {1, 2}); }

// These strings are passed to the sub-tab's label at tag 2 exactly as written.
CCNode* CustomSprites::equipSubTabNodeForWeapon(bool selected) { return equipSubTab("武器", selected); }
CCNode* CustomSprites::equipSubTabNodeForArmor(bool selected) { return equipSubTab("防具", selected); }
CCNode* CustomSprites::equipSubTabNodeForDecoration(bool selected) { return equipSubTab("饰品", selected); }

// With selected set, the grey background is made fully transparent, leaving the title to show.
CCSprite* CustomSprites::todayTabNormalSprite(bool selected) { return tabSprite("QUV_UI_GGZJ_Rank_Today.png", selected); }
CCSprite* CustomSprites::yesterdayTabNormalSprite(bool selected)
{
    return tabSprite("QUV_UI_GGZJ_Rank_Yesterday.png", selected);
}
CCSprite* CustomSprites::chapterTabNormalSprite(bool selected) { return tabSprite("QUV_UI_Battle_Tab_Normal.png", selected); }
CCSprite* CustomSprites::chapterTabHardSprite(bool selected) { return tabSprite("QUV_UI_Battle_Tab_Supper.png", selected); }
CCSprite* CustomSprites::npcTableTabNPCSprite(bool selected)
{
    return tabSprite("QUV_UI_List_Title_Character.png", selected);
}
CCSprite* CustomSprites::npcTableTabSoulSprite(bool selected) { return tabSprite("QUV_UI_Button_Hero_Soul.png", selected); }
CCSprite* CustomSprites::awardTableTabDailySprite(bool selected) { return tabSprite("QUV_UI_Title_Richang.png", selected); }
CCSprite* CustomSprites::awardTableTabAchievementSprite(bool selected)
{
    return tabSprite("QUV_UI_Title_Chengjiu.png", selected);
}
CCSprite* CustomSprites::equipTitleTabSprite(bool selected) { return tabSprite("QUV_UI_List_Title_Equip.png", selected); }
CCSprite* CustomSprites::equipPieceTitleTabSprite(bool selected)
{
    return tabSprite("QUV_UI_List_Title_Equip_Fragment.png", selected);
}
CCSprite* CustomSprites::friendTabNormalSprite(bool selected) { return tabSprite("QUV_UI_Button_Friend.png", selected); }
CCSprite* CustomSprites::searchTabNormalSprite(bool selected) { return tabSprite("QUV_UI_Friend_Button_Add.png", selected); }

void CustomSprites::addBadge(CCNode* node, CCNode* badge)
{
    // The badge goes at 90% of the width and 70% of the height, in the node's local space. For
    // example, a node of 100 x 80 puts it at (90, 56).
    const CCSize& size = node->getContentSize();
    badge->setPosition(CCPoint(size.width * 0.9f, size.height * 0.7f));
    node->addChild(badge);
}

void CustomSprites::addAchievementBadge(CCNode* node, CCNode* badge)
{
    // This is the same as addBadge but at 75% of the width. For example, a 100-wide node puts it
    // at x = 75.
    const CCSize& size = node->getContentSize();
    badge->setPosition(CCPoint(size.width * 0.75f, size.height * 0.7f));
    node->addChild(badge);
}

void CustomSprites::addBlankMenuItem(CCMenu* menu, CCObject* target, SEL_MenuHandler selector)
{
    // An empty node draws nothing, but its content size gives the item its tap rectangle.
    CCNode* area = CCNode::create();
    area->setContentSize(menu->getContentSize());
    CCMenuItemImage* item = CCMenuItemImage::create();
    // With the anchor ignored, the item's lower-left corner sits at its position (the origin
    // unless moved), so the rectangle lines up with the menu's own area.
    item->ignoreAnchorPointForPosition(true);
    item->setNormalImage(area);
    // Without both a target and a selector, the item only takes up the area and runs no handler.
    if (target && selector)
        item->setTarget(target, selector);
    menu->addChild(item);
}

void CustomSprites::expandMenuItemTouchArea(CCMenuItemImage* item, CCNode* image, float scaleX, float scaleY)
{
    if (!item || !image)
        return;
    // The image may be the item's current normal image, which the item lets go of below.
    CCRefPtr<CCNode> hold(image);
    const CCSize& size = image->getContentSize();
    CCNode* area = CCNode::create();
    // The tap area is the image size times the factors. For example, a 40 x 30 image with factors
    // 2 and 1.5 gives an area of 80 x 45.
    area->setContentSize(CCSize(size.width * scaleX, size.height * scaleY));
    // The area is set as the normal image before the image is added to it, so an image that was
    // the item's old normal image has already been let go of by then.
    item->setNormalImage(area);
    // With its anchor at the centre, the image sits in the middle of the larger area, so its
    // margin is split evenly on both sides.
    image->setAnchorPoint(CCPoint(0.5f, 0.5f));
    addCentred(area, image);
}

CCRenderTexture* CustomSprites::renderTextureWithBlendColor(CCNode* node, const ccColor3B& color)
{
    const CCSize& size = node->getContentSize();
    // The content size is truncated to whole pixels, so 100.7 x 50.2 becomes a 100 x 50 texture.
    // RGBA4444 uses 16 bits per pixel.
    CCRenderTexture* texture = CCRenderTexture::create(int(size.width), int(size.height), kCCTexture2DPixelFormat_RGBA4444);
    if (!texture) {
        CCLog("CustomSprites: no render texture of %d x %d", int(size.width), int(size.height));
        return nullptr;
    }
    // The node is drawn with its current transform between begin and end, so its position and
    // scale decide where it lands in the texture.
    texture->begin();
    node->visit();
    texture->end();
    // The colour tints the texture's sprite, not the node itself, which is left unchanged.
    texture->getSprite()->setColor(color);
    texture->getSprite()->ignoreAnchorPointForPosition(true);
    // The content size is the node's unrounded size, not the truncated texture size.
    texture->setContentSize(size);
    return texture;
}

CCSpriteFrame* CustomSprites::largeCardFrame(int quality)
{
    // Quality 999 has its own frame, which is checked before the 1 to 4 table.
    if (quality == 999)
        return frameNamed("QUV_Card_Yellow.png");
    const std::string name = qualityFrameName("QUV_Card_", quality);
    return name.empty() ? nullptr : frameNamed(name);
}

CCSpriteFrame* CustomSprites::smallCardFrame(int quality)
{
    // Uses the same quality names as largeCardFrame but a different prefix; qualities outside 1 to
    // 4 give null.
    const std::string name = qualityFrameName("QUV_UI_Hero_Soul_Background_", quality);
    return name.empty() ? nullptr : frameNamed(name);
}

CCSpriteFrame* CustomSprites::soulSpriteFrame(int quality)
{
    const std::string name = qualityFrameName("QUV_UI_Hero_Soul_", quality);
    return name.empty() ? nullptr : frameNamed(name);
}

namespace {
// Professions 1 to 5 index this table. For example, 3 gives "Mou", which makes
// "QUV_UI_Profession_Mou.png" below.
const char* const kProfessionNames[] = {"Zhan", "Ci", "Mou", "Gong", "Dao"};
}

CCSpriteFrame* CustomSprites::heroProfessionIcon(int profession)
{
    const char* name = nameAt(kProfessionNames, profession);
    return name ? frameNamed(std::string("QUV_UI_Profession_") + name + ".png") : nullptr;
}

CCSpriteFrame* CustomSprites::heroProfessionIconForTable(int profession)
{
    // Uses the same profession table as heroProfessionIcon with the list's prefix, so both cover
    // the same profession values.
    const char* name = nameAt(kProfessionNames, profession);
    return name ? frameNamed(std::string("QUV_UI_Hero_List_Profession_") + name + ".png") : nullptr;
}

CCSpriteFrame* CustomSprites::equipEffectTypeIconSpriteFrame(int type)
{
    // Types 1 to 3 pick these icons in order. Any other type gives null through frameAt, with no
    // lookup.
    static const char* const kIcons[] = {"QUV_UI_List_Icon_Attack.png", "QUV_UI_List_Icon_Defence.png",
                                         "QUV_UI_List_Icon_Life.png"};
    return frameAt(nameAt(kIcons, type));
}

CCSpriteFrame* CustomSprites::rankTopThreeCrownSpriteFrame(int rank)
{
    // Only ranks 1 to 3 have a crown; every other rank gives null.
    switch (rank) {
    case 1:
        return ggzjRankFirstCrownSpriteFrame();
    case 2:
        return ggzjRankSecondCrownSpriteFrame();
    case 3:
        return ggzjRankThirdCrownSpriteFrame();
    default:
        return nullptr;
    }
}

CCSpriteFrame* CustomSprites::ggzjRankFirstCrownSpriteFrame() { return frameNamed("QUV_UI_GGZJ_Rank_First.png"); }
CCSpriteFrame* CustomSprites::ggzjRankSecondCrownSpriteFrame() { return frameNamed("QUV_UI_GGZJ_Rank_Second.png"); }
CCSpriteFrame* CustomSprites::ggzjRankThirdCrownSpriteFrame() { return frameNamed("QUV_UI_GGZJ_Rank_Third.png"); }

CCSpriteFrame* CustomSprites::ggzjRankSingleNumberSpriteFrame(unsigned int digit)
{
    // The digit is not range-checked. For example, 12 looks up "QUV_UI_GGZJ_Rank_12.png", which is
    // found only if such a frame exists. The node builders above pass only 0 to 9.
    return frameNamed("QUV_UI_GGZJ_Rank_" + std::to_string(digit) + ".png");
}

CCSpriteFrame* CustomSprites::smallCardBackFrame() { return frameNamed("QUV_Card_Back.png"); }

CCSpriteFrame* CustomSprites::chapterNameSpriteFrame(const char* name)
{
    // Each row pairs the exact chapter name a caller passes with its frame name.
    static const char* const kChapters[][2] = {
        {"巨鹿", "QUV_UI_Battle_Julu.png"},        {"皇宫", "QUV_UI_Battle_Huanggong.png"},
        {"汜水关", "QUV_UI_Battle_Sishuiguan.png"}, {"长安", "QUV_UI_Battle_Changan.png"},
        {"幽州", "QUV_UI_Battle_Youzhou.png"},      {"辽东", "QUV_UI_Battle_Liaodong.png"},
        {"徐州", "QUV_UI_Battle_Xuzhou.png"},       {"宛城", "QUV_UI_Battle_Wancheng.png"},
        {"长沙", "QUV_UI_Battle_Changsha.png"},
    };
    if (!name)
        return nullptr;
    // The search is linear with exact byte comparison, so a name differing in any character, or
    // one not listed, gives null.
    for (const auto& chapter : kChapters) {
        if (std::strcmp(chapter[0], name) == 0)
            return frameNamed(chapter[1]);
    }
    return nullptr;
}

CCSpriteFrame* CustomSprites::equipSpriteFrame(unsigned int equipId)
{
    return frameNamed("QUV_Equip_" + std::to_string(equipId) + ".png");
}

CCSpriteFrame* CustomSprites::skillIconSpriteFrame(unsigned int skillId)
{
    // There is no separator between "Icon" and the id. For example, skill 7 looks up
    // "QUV_Skill_Icon7.png".
    return frameNamed("QUV_Skill_Icon" + std::to_string(skillId) + ".png");
}

namespace {

std::string characterFrameName(unsigned int characterId, const char* pose)
{
    // The frame name uses the texture id ResourceManage maps the character to, not the character
    // id itself.
    const unsigned int texture = ResourceManage::sharedResourceMange()->getTextureIDByCharacterID(characterId);
    return "QUV_Character_" + std::to_string(texture) + pose;
}

// The ready-pose sheets, each loaded unless its texture is already cached.
void loadCharacterReadySheets()
{
    // There are four sheets. Each counts as loaded when its .pvr.ccz texture is already in the
    // texture cache; otherwise its plist's frames are added.
    for (int n = 1; n <= 4; ++n) {
        const std::string stem = "QUV_Texture_Character_Ready_" + std::to_string(n);
        if (!CCTextureCache::sharedTextureCache()->textureForKey((stem + ".pvr.ccz").c_str()))
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((stem + ".plist").c_str());
    }
}

} // namespace

CCSpriteFrame* CustomSprites::characterReadySpriteFrameByCharacterID(unsigned int characterId)
{
    // The sheets are checked on every call, before the lookup, so the first lookup can find a
    // frame whose sheet was not yet loaded.
    loadCharacterReadySheets();
    return frameNamed(characterFrameName(characterId, "_Ready.png"));
}

CCSpriteFrame* CustomSprites::characterWalkDownSpriteFrameByCharacterID(unsigned int characterId)
{
    return frameNamed(characterFrameName(characterId, "_Walk_Down_1.png"));
}

CCSpriteFrame* CustomSprites::characterWalkUpSpriteFrameByCharacterID(unsigned int characterId)
{
    return frameNamed(characterFrameName(characterId, "_Walk_Up_1.png"));
}

CCSprite* CustomSprites::characterWalkDownSpriteByCharacterID(unsigned int characterId)
{
    return CCSprite::createWithSpriteFrame(characterWalkDownSpriteFrameByCharacterID(characterId));
}

CCSprite* CustomSprites::characterWalkUpSpriteByCharacterID(unsigned int characterId)
{
    return CCSprite::createWithSpriteFrame(characterWalkUpSpriteFrameByCharacterID(characterId));
}

CCSprite* CustomSprites::equipSprite(unsigned int equipId)
{
    return CCSprite::createWithSpriteFrame(equipSpriteFrame(equipId));
}

CCSprite* CustomSprites::chapterIcon(int chapter, bool finished)
{
    // For example, chapter 3 finished gives "QUV_UI_Chapter_Finished3.png", and unfinished gives
    // "QUV_UI_Chapter_Unplayable3.png".
    const std::string name =
        std::string("QUV_UI_Chapter_") + (finished ? "Finished" : "Unplayable") + std::to_string(chapter) + ".png";
    return CCSprite::createWithSpriteFrame(frameNamed(name));
}

CCNode* CustomSprites::rankNumberNormalNode(int rank)
{
    std::vector<unsigned int> digits;
    // A rank of zero or below is shown as 0.
    unsigned int rest = rank > 0 ? unsigned(rank) : 0;
    // The do-while always yields at least one digit, so 0 gives {0}. Each digit is inserted at the
    // front, so 305 gives 5, then 0, then 3, ending as {3, 0, 5}.
    do {
        digits.insert(digits.begin(), rest % 10);
        rest /= 10;
    } while (rest > 0);
    return digitsNode(digits);
}

CCNode* CustomSprites::ggzjRankDualNumberNode(unsigned int number)
{
    // The number is capped at 99. For example, 7 gives {0, 7} and 150 gives {9, 9}.
    const unsigned int shown = number > 99 ? 99 : number;
    return digitsNode({shown / 10, shown % 10});
}

CCSprite* CustomSprites::tongQianCardSprite() { return CCSprite::createWithSpriteFrameName("QUV_UI_Award_Copper.png"); }
CCSprite* CustomSprites::yuanBaoCardSprite() { return CCSprite::createWithSpriteFrameName("QUV_UI_Award_Coin.png"); }
CCSprite* CustomSprites::jjdCardSprite() { return itemCardSprite("QUV_Item_Jjd.png"); }
CCSprite* CustomSprites::tvmlCardSprite() { return itemCardSprite("QUV_Item_Talvekmiling.png"); }

CCSprite* CustomSprites::equipCardAwardSprite(unsigned int equipId, bool asPiece)
{
    // The background comes from the equipment's default quality; a quality with no frame leaves no
    // background and gives null.
    const int quality = ResourceManage::sharedResourceMange()->getDefaultEquipQuality(equipId);
    CCSprite* background = CCSprite::createWithSpriteFrame(smallCardFrame(quality));
    if (!background)
        return nullptr;
    const CCSize& size = background->getContentSize();
    // The scroll view works as a clip the size of the card, so the scaled picture cannot draw past
    // the background.
    extension::CCScrollView* clip = extension::CCScrollView::create(size);
    if (!clip)
        return nullptr;
    clip->getContainer()->setContentSize(size);
    clip->ignoreAnchorPointForPosition(true);
    clip->setClippingToBounds(true);
    // Touch is turned off so the clip does not take touches meant for the card.
    clip->setTouchEnabled(false);
    if (CCSprite* picture = equipSprite(equipId)) {
        picture->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // The picture is scaled to 0.4 and then centred in the container, whose size matches the
        // clip.
        picture->setScale(0.4f);
        addCentred(clip->getContainer(), picture);
    }
    clip->setScale(0.9f);
    background->addChild(clip);
    if (asPiece) {
        if (CCSprite* mark = CCSprite::createWithSpriteFrameName("QUV_UI_Equip_Fragment1.png")) {
            // The piece mark is scaled to 0.7 and centred on the background, above the clipped
            // picture because it is added later.
            mark->setScale(0.7f);
            addCentred(background, mark);
        }
    }
    return background;
}

CardSmallControl* CustomSprites::equipCard(unsigned int equipId)
{
    CardSmallControl* card = CardSmallControl::control();
    // Shows level 1 with all flags off. A null card is passed on unchecked, and
    // updateEquipSmallCard ignores it.
    updateEquipSmallCard(card, int(equipId), 1, false, false, false);
    return card;
}

CardSmallControl* CustomSprites::npcCardAwardSprite(unsigned int characterId, bool asSoul)
{
    CardSmallControl* card = CardSmallControl::control();
    if (!card)
        return nullptr;
    const int quality = ResourceManage::sharedResourceMange()->getDefaultNPCQuality(characterId);
    // The name is empty and all flags are off, so only the quality background, ready pose and
    // level 1 are set.
    card->updateCard(quality, characterReadySpriteFrameByCharacterID(characterId), 1, "", false, false, false);
    if (asSoul) {
        // The soul mark follows the same quality as the card, centred on the card's content size.
        if (CCSprite* soul = CCSprite::createWithSpriteFrame(soulSpriteFrame(quality)))
            addCentred(card, soul);
    }
    return card;
}

void CustomSprites::updateCharacterSmallCard(CardSmallControl* card, int characterId, int level, bool showLevel,
                                             bool second, bool showName)
{
    if (!card)
        return;
    const unsigned int model = unsigned(characterId);
    const ResourceManage* resources = ResourceManage::sharedResourceMange();
    // The ready frame loads its sheets first. When it is still missing, the walk-down pose is
    // used, and that one is found only if its sheet is already loaded.
    CCSpriteFrame* picture = characterReadySpriteFrameByCharacterID(model);
    if (!picture)
        picture = characterWalkDownSpriteFrameByCharacterID(model);
    // The quality and the name both come from ResourceManage's defaults for this model.
    card->updateCard(resources->getDefaultNPCQuality(model), picture, level, resources->getNPCName(model).c_str(),
                     showLevel, second, showName);
}

void CustomSprites::updateEquipSmallCard(CardSmallControl* card, int equipId, int level, bool showLevel, bool second,
                                         bool showName)
{
    if (!card)
        return;
    const unsigned int model = unsigned(equipId);
    const EquipBase* record = ResourceManage::sharedResourceMange()->getEquipBaseDataForModel(model);
    // With no base record, the card gets quality 0 and an empty name, but the picture is still
    // looked up by the id.
    card->updateCard(record ? record->quality : 0, equipSpriteFrame(model), level, record ? record->name : "", showLevel,
                     second, showName);
}

ccColor3B CustomSprites::getQualityColor(int quality)
{
    // Quality 2 gives (66, 254, 0), 3 gives (0, 0, 255) and 4 gives (243, 41, 127). Quality 1, 999
    // and every other value get white.
    switch (quality) {
    case 2:
        return ccc3(66, 254, 0);
    case 3:
        return ccc3(0, 0, 255);
    case 4:
        return ccc3(243, 41, 127);
    default:
        return ccWHITE;
    }
}
