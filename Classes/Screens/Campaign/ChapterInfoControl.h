#pragma once

#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GuideFocusObject.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Campaign/LevelInfoModel.h"
#include "UI/ScreenLoader.h"
#include "UI/TableViewPro.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

struct ChapterStageInfo;

// The stage list of one chapter at one difficulty: the chapter's title and text and a
// row per stage the player may play, up to the first locked one. Tapping a row checks
// stamina, then the day's count, and opens the reinforcement picker when both allow.
class ChapterInfoControl : public cc::CCLayer,
                           public GuideFocusObject,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCTableViewDataSource,
                           public cc::extension::CCTableViewDelegate,
                           public cc::extension::CCNodeLoaderListener,
                           public TransitionDelegate,
                           public NetworkTaskResponder {
public:
    // Tutorial locations of the first three rows.
    enum { kGuideFirstStage = 5, kGuideSecondStage = 12, kGuideThirdStage = 29 };

    static ChapterInfoControl* create();
    static const char* className() { return "ChapterInfoControl"; }
    // "QUV_UIControl_ChapterInfo.ccbi"; null, with a log line, when it cannot be read.
    static ChapterInfoControl* control();
    // The entry checks of a stage: stamina, then the day's count; when both pass, the
    // reinforcement picker of the stage is pushed on the home menu.
    static void openStage(int chapter, int stage, int difficulty);

    ~ChapterInfoControl() override;

    // Fills the panel; without an entry animation the tutorial's rows are offered at once.
    void showChapter(const ChapterStageInfo* record, int difficulty, bool animated);
    void updateInfo(const ChapterStageInfo* record, int difficulty);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView* table, cc::extension::CCTableViewCell* cell) override;
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    void onReturn(cc::CCObject* sender);
    void respondToChapterInfoUpdate(cc::CCObject* object);

    const std::vector<LevelInfoModel>& getRows() const { return m_Rows; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    cc::CCLabelTTF* getDescriptionLabel() const { return m_DescriptionLabel.get(); }
    cc::CCSprite* getTitleBackground() const { return m_TitleBackground; }
    cc::CCSprite* getTitleSprite() const { return m_TitleSprite; }
    cc::CCLabelTTF* getTitleLabel() const { return m_TitleLabel; }
    int getChapter() const { return m_Chapter; }
    int getDifficulty() const { return m_Difficulty; }

private:
    void registerLevelGuideNode();

    cc::CCRefPtr<cc::CCLabelTTF> m_DescriptionLabel;
    cc::CCRefPtr<cc::CCNode> m_LevelInfoNode;
    cc::CCRefPtr<TableViewPro> m_TableView;
    cc::CCRefPtr<cc::CCMenu> m_Menu;
    cc::CCRefPtr<cc::CCMenuItemImage> m_ReturnMenuItem;
    cc::CCSprite* m_TitleBackground = nullptr;
    cc::CCSprite* m_TitleSprite = nullptr;
    cc::CCLabelTTF* m_TitleLabel = nullptr;
    int m_Chapter = 0;
    int m_StageCount = 0;
    int m_Difficulty = 0;
    std::vector<LevelInfoModel> m_Rows;
    const ChapterStageInfo* m_Record = nullptr;
    bool m_EnteredAnimated = false;
};

typedef ScreenLoader<ChapterInfoControl, cc::extension::CCLayerLoader> ChapterInfoControlLoader;
