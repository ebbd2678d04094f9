#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

class ChapterCompleteReward;

// The full-screen menu after the last stage of a chapter: the chapter taken, its elite
// stages now open, the ingots and copper of the chapter's reward, and the way on to the
// elite chapter or the next one.
class ChapterCompleteMenu : public GameMenu,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener {
public:
    static ChapterCompleteMenu* create();
    static const char* className() { return "ChapterCompleteMenu"; }
    // "QUV_Menu_ChapterComplete.ccbi"; null, with a log line, when it cannot be read.
    static ChapterCompleteMenu* menu();

    void updateMenu(const std::string& chapterName, ChapterCompleteReward& reward);

    void onChallengeHardChapter(cc::CCObject* sender);
    void onChallengeNextChapter(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getTitleLabel() const { return m_TitleLabel; }
    cc::CCLabelTTF* getCongratulationLabel() const { return m_CongratulationLabel.get(); }
    cc::CCLabelTTF* getDollarRewardLabel() const { return m_DollarRewardLabel.get(); }
    cc::CCLabelTTF* getCopperRewardLabel() const { return m_CopperRewardLabel.get(); }
    cc::CCMenuItemImage* getChallengeHardMenuItem() const { return m_ChallengeHardMenuItem.get(); }
    cc::CCMenuItemImage* getChallengeNextMenuItem() const { return m_ChallengeNextMenuItem.get(); }

private:
    cc::CCLabelTTF* m_TitleLabel = nullptr;  // not retained
    cc::CCRefPtr<cc::CCLabelTTF> m_CongratulationLabel;
    cc::CCRefPtr<cc::CCLabelTTF> m_DollarRewardLabel;
    cc::CCRefPtr<cc::CCLabelTTF> m_CopperRewardLabel;
    cc::CCRefPtr<cc::CCNode> m_PassConditionPass;
    cc::CCRefPtr<cc::CCMenuItemImage> m_ChallengeHardMenuItem;
    cc::CCRefPtr<cc::CCMenuItemImage> m_ChallengeNextMenuItem;
};

typedef ScreenLoader<ChapterCompleteMenu, cc::extension::CCLayerLoader> ChapterCompleteMenuLoader;
