#pragma once

#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class ScrollViewPro;

// The campaign's entry panel: the chapters as cities on a wide map that scrolls
// sideways, a normal and an elite map switched by two tabs. A playable city opens its
// chapter's stage list; on the elite map the first locked city says what unlocks it.
// Icons, enabled states and fires show the progress when the panel was built.
class ChapterMapControl : public cc::CCNode,
                          public GuideFocusObject,
                          public cc::extension::CCBSelectorResolver,
                          public cc::extension::CCBMemberVariableAssigner,
                          public cc::extension::CCNodeLoaderListener,
                          public TransitionDelegate {
public:
    // Tutorial locations the map offers.
    enum { kGuideFirstChapter = 4, kGuideEliteTab = 20, kGuideFirstEliteChapter = 21 };

    static ChapterMapControl* create();
    static const char* className() { return "ChapterMapControl"; }
    // "QUV_UIControl_ChapterMap.ccbi"; null, with a log line, when it cannot be read.
    static ChapterMapControl* control();
    // Pushes the stage list of the chapter at the difficulty on the home menu.
    static void showChapterStageTableControl(int chapter, int difficulty);

    ~ChapterMapControl() override;

    void onEnter() override;
    // 0 normal, 1 elite: selects the tab and shows that map.
    void setSelectDifficulty(int difficulty);
    int getSelectedDifficulty() const { return m_SelectedDifficulty; }

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }

    void onTabNormal(cc::CCObject* sender);
    void onTabHard(cc::CCObject* sender);
    void onChapterItem(cc::CCObject* sender);

    ScrollViewPro* getScrollView() const { return m_ScrollView; }
    cc::CCMenu* getChapterMenu(int difficulty) const { return difficulty == 1 ? m_HardChapterMenu : m_NormalChapterMenu; }
    cc::CCMenuItemImage* getChapterItem(int difficulty, int chapter) const;
    cc::CCMenuItemImage* getTabNormal() const { return m_TabNormal; }
    cc::CCMenuItemImage* getTabHard() const { return m_TabHard; }
    cc::CCSprite* getTitleBackground() const { return m_TitleBackground; }

private:
    void addChapterMap(int difficulty);
    void updateCurrentMap();
    void delayForGuide();

    cc::CCMenuItemImage* m_TabNormal = nullptr;
    cc::CCMenuItemImage* m_TabHard = nullptr;
    cc::CCMenu* m_NormalChapterMenu = nullptr;
    cc::CCMenu* m_HardChapterMenu = nullptr;
    cc::CCNode* m_MapContainer = nullptr;
    cc::CCSprite* m_BackgroundFrame = nullptr;
    cc::CCSprite* m_TitleBackground = nullptr;
    ScrollViewPro* m_ScrollView = nullptr;
    int m_SelectedDifficulty = -1;
    std::vector<cc::CCMenuItemImage*> m_TabList;
};

typedef ScreenLoader<ChapterMapControl, cc::extension::CCNodeLoader> ChapterMapControlLoader;
