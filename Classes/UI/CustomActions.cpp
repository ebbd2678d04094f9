/*
 * Builds named frame animations from animation list files through
 * ResourceManage::animationsOfFile. Each frame is looked up in the shared sprite-frame cache. For
 * that reason, several getters first load an effect sheet, so the frames are in the cache before
 * the list is read. Two panel effects move a node in and out by a distance scaled to the
 * resolution, with an optional callback at the end.
 */
#include "UI/CustomActions.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ccLog.h"
#include "textures/CCTextureCache.h"

using namespace cc;

namespace {

const float kPanelSlideDistance = 450.0f;
const float kPanelSlideDuration = 0.3f;

CCAnimation* animationFromFile(const char* plist, const char* name)
{
    CCDictionary* animations = ResourceManage::animationsOfFile(plist);
    // A file that cannot be read gives null here without a log line of its own.
    if (!animations)
        return nullptr;
    CCDictionary* entry = dynamic_cast<CCDictionary*>(animations->objectForKey(name));
    if (!entry) {
        CCLogRefusal(plist, "has no animation %s", name);
        return nullptr;
    }
    // Both list formats: frame names with "delay", or frame entries naming their
    // "spriteframe" with "delayPerUnit" (each frame taken for one unit).
    const bool unitFormat = entry->objectForKey("delayPerUnit") != nullptr;
    // Either key gives the delay of each frame: an entry with delayPerUnit 0.1 shows each frame
    // for 0.1 s.
    const float delay = entry->valueForKey(unitFormat ? "delayPerUnit" : "delay")->floatValue();
    CCArray* frames = CCArray::create();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // An entry without a frames array gives an animation with no frames.
    if (CCArray* names = dynamic_cast<CCArray*>(entry->objectForKey("frames"))) {
        for (unsigned int i = 0; i < names->count(); ++i) {
            CCObject* item = names->objectAtIndex(i);
            CCDictionary* unit = dynamic_cast<CCDictionary*>(item);
            CCString* frameName = unit ? dynamic_cast<CCString*>(unit->objectForKey("spriteframe"))
                                       : dynamic_cast<CCString*>(item);
            CCSpriteFrame* frame = frameName ? cache->spriteFrameByName(frameName->getCString()) : nullptr;
            // A missing frame leaves a gap in the effect rather than a hole in the array.
            if (!frame) {
                CCLogRefusal(plist, "animation %s: frame %u is not in the sprite-frame cache", name, i);
                continue;
            }
            frames->addObject(frame);
        }
    }
    return CCAnimation::createWithSpriteFrames(frames, delay);
}

void loadEffectSheet(const char* plist, const char* texture)
{
    // The sheet is skipped when its texture is already cached, so repeated calls do not add the
    // frames again.
    if (!CCTextureCache::sharedTextureCache()->textureForKey(texture))
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist);
}

const char* const kZhaomuList = "ZhaomuAnimation.plist";
const char* const kHeroUpgradeList = "HeroUpgradeAnimations.plist";
const char* const kHeroEvolveList = "HeroEvolveAnimation.plist";

} // namespace

CCAnimation* CustomActions::animationForZhaomuJuqi() { return animationFromFile(kZhaomuList, "QUV_Zhaomu_Juqi"); }

CCAnimation* CustomActions::animationForZhaomuAppear() { return animationFromFile(kZhaomuList, "QUV_Zhaomu_Appear"); }

CCAnimation* CustomActions::animationForZhaomuDianjiangOpen()
{
    return animationFromFile(kZhaomuList, "QUV_Zhaomu_Dianjiang_Open");
}

CCAnimation* CustomActions::animationForHecheng() { return animationFromFile("HechengAnimation.plist", "QUV_Hecheng"); }

CCAnimation* CustomActions::animationForCardColor(int quality)
{
    // Only qualities 4 and 3 have a colour animation; every other quality gives null.
    const char* name = quality == 4 ? "QUV_Anim_Card_Purple" : quality == 3 ? "QUV_Anim_Card_Blue" : nullptr;
    return name ? animationFromFile("CardAnimations.plist", name) : nullptr;
}

CCAnimation* CustomActions::animationForZhaocai()
{
    // Both sheets go into the cache before the list is read; otherwise their frames would be
    // logged as missing and skipped.
    loadEffectSheet("QUV_Texture_Effect_Zhaocai_1.plist", "QUV_Texture_Effect_Zhaocai_1.pvr.ccz");
    loadEffectSheet("QUV_Texture_Effect_Zhaocai_2.plist", "QUV_Texture_Effect_Zhaocai_2.pvr.ccz");
    return animationFromFile("ZhaocaiAnimation.plist", "QUV_Effect_Zhaocai");
}

CCAnimation* CustomActions::animationForHeroUpgradeBegin()
{
    // The sheet is loaded first for the same reason, for each of the three getters below.
    loadAnimationTextureForHeroUpgrade();
    return animationFromFile(kHeroUpgradeList, "QUV_Hero_Upgrade_Begin");
}

CCAnimation* CustomActions::animationForHeroUpgradeCardFly()
{
    loadAnimationTextureForHeroUpgrade();
    return animationFromFile(kHeroUpgradeList, "QUV_Hero_Upgrade_Card_Fly");
}

CCAnimation* CustomActions::animationForHeroUpgradeEnd()
{
    loadAnimationTextureForHeroUpgrade();
    return animationFromFile(kHeroUpgradeList, "QUV_Hero_Upgrade_End");
}

CCAnimation* CustomActions::animationForCharacterEvolve()
{
    loadAnimationTextureForHeroEvolve();
    return animationFromFile(kHeroEvolveList, "QUV_Character_Evolve");
}

CCAnimation* CustomActions::animationForAttributeAdd()
{
    loadAnimationTextureForHeroEvolve();
    return animationFromFile(kHeroEvolveList, "QUV_Effect_Attribute_Add");
}

void CustomActions::loadAnimationTextureForHeroUpgrade()
{
    loadEffectSheet("QUV_Texture_Effect_Upgrade.plist", "QUV_Texture_Effect_Upgrade.pvr.ccz");
}

void CustomActions::loadAnimationTextureForHeroEvolve()
{
    loadEffectSheet("QUV_Texture_Effect_Evolve.plist", "QUV_Texture_Effect_Evolve.pvr.ccz");
}

void CustomActions::runHomeMenuDropDownEffect(CCNode* panel, CCCallFunc* callback)
{
    if (!panel)
        return;
    // 450 points times the resolution scale: a scale of 2 slides 900.
    const float distance = kPanelSlideDistance * QuvUtils::getResolutionScale();
    panel->setVisible(true);
    // The panel is lifted by the distance and then moved back down by it, so it ends where it
    // started.
    panel->setPositionY(panel->getPositionY() + distance);
    CCArray* steps = CCArray::create(CCMoveBy::create(kPanelSlideDuration, CCPoint(0, -distance)), nullptr);
    // The callback runs after the move has finished.
    if (callback)
        steps->addObject(callback);
    // The ease wraps the whole sequence, so the callback fires only once the eased move is over.
    panel->runAction(CCEaseSineOut::create(CCSequence::create(steps)));
}

void CustomActions::runHomeMenuDrawUpEffect(CCNode* panel, CCCallFunc* callback, bool remove)
{
    if (!panel)
        return;
    const float distance = kPanelSlideDistance * QuvUtils::getResolutionScale();
    // The position is taken now, before the move. After hiding, the panel snaps back to its
    // starting place, so a later drop-down starts from there.
    CCArray* steps = CCArray::create(CCMoveBy::create(kPanelSlideDuration, CCPoint(0, distance)), CCHide::create(),
                                     CCMoveTo::create(0, panel->getPosition()), nullptr);
    if (callback)
        steps->addObject(callback);
    // Removal comes last, after the callback, and also cleans up the panel's actions.
    if (remove)
        steps->addObject(CCRemoveSelf::create(true));
    panel->runAction(CCEaseSineIn::create(CCSequence::create(steps)));
}

// The animation lists read from the file are dropped through ResourceManage.
void CustomActions::removeAnimationCacheForFile(const char* plist) { ResourceManage::removeAnimationsOfFile(plist); }
