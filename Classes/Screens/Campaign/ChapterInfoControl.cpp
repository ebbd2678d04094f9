/*
 * Lists the playable stages of one chapter and difficulty in a top-down table built on its ccbi
 * layout, and opens the reinforcement picker for a touched stage. showChapter fills the rows
 * through updateInfo, and the same refill runs again on the stage challenge-info notification,
 * using the stored record and difficulty. For the first chapter, the tutorial's focus rows are
 * registered at once or, when entered with animation, only after the drop-down effect ends.
 * Touching a row checks stamina and the stage's challenge limit before the picker is pushed onto
 * the home menu.
 */
#include "Screens/Campaign/ChapterInfoControl.h"

#include <cstring>
#include <memory>

#include "actions/CCActionInstant.h"
#include "Data/ChapterTable.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideManager.h"
#include "Flow/MainMenu.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Screens/Campaign/LevelInfoControl.h"
#include "Screens/ScreenTables.h"
#include "Screens/Social/FriendHelpTableControl.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_ChapterInfo.ccbi";
const char* const kChallengeInfoUpdated = "quvevent_stage_challengeinfo_update";
const float kRowHeight = 74.0f;
// From this many rows on, the list opens at its end, where the newest stages are.
const unsigned kRowsBeforeScrolling = 4;

GameDataManager* data() { return GameDataManager::sharedManager(); }

} // namespace

ChapterInfoControl* ChapterInfoControl::create() { return createNode<ChapterInfoControl>(); }

ChapterInfoControl* ChapterInfoControl::control()
{
    // The row cell class is registered before the read so the reader can build the rows the layout
    // holds.
    registerLayoutClass<LevelInfoControl, LevelInfoControlLoader>();
    return readScreenLayout<ChapterInfoControl, ChapterInfoControlLoader>(kLayout, "stage list");
}

ChapterInfoControl::~ChapterInfoControl()
{
    // The observer added in onNodeLoaded is removed here, and the table is detached so it cannot
    // call back into a destroyed control.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kChallengeInfoUpdated);
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
}

SEL_MenuHandler ChapterInfoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only "onReturn:" on this control is resolved; anything else gets null.
    return target == this && std::strcmp(name, "onReturn:") == 0 ? menu_selector(ChapterInfoControl::onReturn) : nullptr;
}

SEL_CCControlHandler ChapterInfoControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ChapterInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_DescriptionLabel", node, m_DescriptionLabel) ||
            bindLayoutMember(name, "m_LevelInfoNode", node, m_LevelInfoNode) || bindLayoutMember(name, "m_Menu", node, m_Menu) ||
            bindLayoutMember(name, "m_ReturnMenuItem", node, m_ReturnMenuItem) ||
            bindLayoutMember(name, "m_TitleBackground", node, m_TitleBackground) ||
            bindLayoutMember(name, "m_TitleSprite", node, m_TitleSprite) ||
            bindLayoutMember(name, "m_TitleLabel", node, m_TitleLabel);
    // Returns true for every name, bound or not.
    return true;
}

void ChapterInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The table is made only once, so a second load keeps the existing one and its rows.
    if (!m_TableView)
        m_TableView.reset(addTopDownTable(m_LevelInfoNode.get(), this, this));
    if (!m_LevelInfoNode)
        CCLogRefusal(kLayout, "has no m_LevelInfoNode; the stages cannot be listed");
    if (m_ReturnMenuItem)
        CustomSprites::expandMenuItemTouchArea(m_ReturnMenuItem.get(), m_ReturnMenuItem->getNormalImage(), 3, 3);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ChapterInfoControl::respondToChapterInfoUpdate), kChallengeInfoUpdated, nullptr);
}

void ChapterInfoControl::showChapter(const ChapterStageInfo* record, int difficulty, bool animated)
{
    updateInfo(record, difficulty);
    // When animated, registration of the tutorial rows waits for the callback of
    // enterWithAnimation.
    m_EnteredAnimated = animated;
    if (!animated)
        registerLevelGuideNode();
}

void ChapterInfoControl::updateInfo(const ChapterStageInfo* record, int difficulty)
{
    // A null record changes nothing, not even m_Record, so a notification before any chapter is
    // shown refills nothing.
    if (!record)
        return;
    m_Record = record;
    if (m_DescriptionLabel)
        m_DescriptionLabel->setString(record->info.c_str());
    m_Chapter = record->id;
    m_StageCount = record->num;
    m_Difficulty = difficulty;

    if (m_TitleBackground) {
        // Difficulty 1 gets the purple title background and every other difficulty the red one.
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                difficulty == 1 ? "QUV_UI_Button_Purple.png" : "QUV_UI_Button_Red.png"))
            m_TitleBackground->setDisplayFrame(frame);
    }
    if (m_TitleSprite) {
        CCSpriteFrame* title = CustomSprites::chapterNameSpriteFrame(record->name.c_str());
        if (title)
            m_TitleSprite->setDisplayFrame(title);
        // With no picture for the chapter's name the sprite is hidden; the label below still shows
        // the name.
        m_TitleSprite->setVisible(title != nullptr);
    }
    if (m_TitleLabel)
        m_TitleLabel->setString(record->name.c_str());

    m_Rows.clear();
    // Rows stop at the first stage that cannot be played: with 10 stages and stage 4 closed, only
    // stages 1 to 3 are listed, even if a later one were open.
    for (int stage = 1; stage <= m_StageCount; ++stage) {
        if (!data()->canPlayStage(m_Chapter, stage, difficulty))
            break;
        LevelInfoModel row;
        row.updateModel(m_Chapter, stage, difficulty);
        m_Rows.push_back(row);
    }

    if (m_TableView) {
        m_TableView->reloadData();
        if (m_Rows.size() >= kRowsBeforeScrolling)
            m_TableView->setContentOffset(CCPointZero, false);
    }
}

void ChapterInfoControl::respondToChapterInfoUpdate(CCObject*) { updateInfo(m_Record, m_Difficulty); }

void ChapterInfoControl::openStage(int chapter, int stage, int difficulty)
{
    // The level is loaded only for its stamina cost and challenge limit, and freed before any
    // early return.
    std::unique_ptr<GameLevel> level(new GameLevel());
    level->loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine(), unsigned(chapter), unsigned(stage));
    const int cost = level->_chapter_power_var;
    const int limit = level->_chapter_challengetimes_var;
    level.reset();

    GameDataManager* manager = data();
    // Without enough stamina the player is asked to recover it and no picker opens.
    if (!manager->isPowerEnough(cost)) {
        GameLogicHandler::sharedHandler()->askForRecoverPower();
        return;
    }
    const StageChallengeInfo& record = manager->m_GameAchievement->getStageChallengeInfo(chapter, stage, difficulty);
    // A limit of 0 means no limit; with a limit of 3 and 3 challenges used, a recovery order is
    // made and the player is asked to buy more instead.
    if (limit != 0 && record.count >= limit) {
        // The copy keeps the values as read, whatever the order call does to the stored record.
        const StageChallengeInfo copy = record;
        manager->createRecoverStageChallengeOrder(copy, 0);
        GameLogicHandler::sharedHandler()->askForRecoverStageChallenge(copy);
        return;
    }
    FriendHelpTableControl* picker = FriendHelpTableControl::control();
    if (!picker)
        return;
    picker->setTagetStage(chapter, stage, difficulty);
    // Without a home menu the picker is made but never shown.
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->pushTransitionView(picker, 0.5f, 0.5f);
}

void ChapterInfoControl::onReturn(CCObject*)
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

void ChapterInfoControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(
        this, CCCallFunc::create(this, callfunc_selector(ChapterInfoControl::registerLevelGuideNode)));
}

// The remove flag is passed on unchanged to the draw-up effect.
void ChapterInfoControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void ChapterInfoControl::registerLevelGuideNode()
{
    // Only the first chapter, while the tutorial runs and the table exists, registers focus rows.
    if (GuideManager::isGuideFinished() || m_Chapter != 1 || !m_TableView)
        return;
    // Rows scrolled out of sight too (a long list opens at its end): the tutorial holds the
    // screen until the player scrolls to its row.
    const GuideLocationType locations[] = {kGuideFirstStage, kGuideSecondStage, kGuideThirdStage};
    // At most three rows, fewer when fewer stages are listed; row index n maps to the nth
    // location.
    for (unsigned index = 0; index < 3 && index < m_Rows.size(); ++index)
        registerFocusRowForLocationType(m_TableView.get(), index, nullptr, locations[index]);
}

// Width 0 and height 74 points times the resolution scale, so at scale 2 each row is 148 high.
CCSize ChapterInfoControl::cellSizeForTable(CCTableView*) { return CCSize(0, kRowHeight * QuvUtils::getResolutionScale()); }

unsigned int ChapterInfoControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Rows.size()); }

CCTableViewCell* ChapterInfoControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // A dequeued row is reused; when no row can be read from its layout a plain empty cell is
    // returned so the table still gets a cell.
    LevelInfoControl* cell = dynamic_cast<LevelInfoControl*>(table->dequeueCell());
    if (!cell) {
        cell = LevelInfoControl::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
    }
    if (idx < m_Rows.size()) {
        // The tag holds the stage number of the row.
        cell->setTag(m_Rows[idx].m_Stage);
        cell->updateLevelInfo(m_Rows[idx]);
    }
    return cell;
}

void ChapterInfoControl::tableCellTouched(CCTableView*, CCTableViewCell* cell)
{
    LevelInfoControl* row = dynamic_cast<LevelInfoControl*>(cell);
    // Touches are ignored while the list is hidden, on a cell that is not a stage row, or when the
    // tutorial says to ignore this row.
    if (!isVisible() || !row || shouldIgnoreNodeEvent(row))
        return;
    // The tutorial location is read before openStage, and the hold keeps the control alive while
    // the picker is pushed, so the tutorial can be told the event was handled afterwards.
    const GuideLocationType location = getFocusNodeLocationType(row);
    CCRefPtr<ChapterInfoControl> hold(this);
    openStage(row->getModel().m_Chapter, row->getModel().m_Stage, m_Difficulty);
    focusLocationEventDidHandled(location);
}
