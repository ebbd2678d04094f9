#pragma once

namespace cc {
class CCAnimation;
class CCCallFunc;
class CCNode;
}

// The game's ready-made effects: the slide of the home-menu panels and the frame
// animations of the effect screens, each read from its animation list on every call.
class CustomActions {
public:
    // Summon, merge, fortune, hero upgrade and evolve animations: a new animation of
    // the list's entry, or null (with a log line) when the list or entry is missing.
    // Frames missing from the sprite-frame cache are left out.
    static cc::CCAnimation* animationForZhaomuJuqi();
    static cc::CCAnimation* animationForZhaomuAppear();
    static cc::CCAnimation* animationForZhaomuDianjiangOpen();
    static cc::CCAnimation* animationForHecheng();
    // Quality 4 purple, 3 blue; null for other qualities.
    static cc::CCAnimation* animationForCardColor(int quality);
    static cc::CCAnimation* animationForZhaocai();
    static cc::CCAnimation* animationForHeroUpgradeBegin();
    static cc::CCAnimation* animationForHeroUpgradeCardFly();
    static cc::CCAnimation* animationForHeroUpgradeEnd();
    static cc::CCAnimation* animationForCharacterEvolve();
    static cc::CCAnimation* animationForAttributeAdd();

    // Load the effect sheet unless its texture is already cached.
    static void loadAnimationTextureForHeroUpgrade();
    static void loadAnimationTextureForHeroEvolve();

    // Shows the panel 450 x resolution scale above its place and slides it down in
    // 0.3 s (sine ease-out); the callback, when given, runs at the end.
    static void runHomeMenuDropDownEffect(cc::CCNode* panel, cc::CCCallFunc* callback);
    // Slides the panel up 450 x scale in 0.3 s (sine ease-in), hides it, puts it back,
    // runs the callback when given and then removes the panel when asked.
    static void runHomeMenuDrawUpEffect(cc::CCNode* panel, cc::CCCallFunc* callback, bool remove);

    // Removes from the animation cache every animation the list names.
    static void removeAnimationCacheForFile(const char* plist);

private:
    CustomActions() = delete;
};
