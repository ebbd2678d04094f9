/*
 * Builds the campaign map panel from its layout and turns chapter data and player progress into
 * tappable cities. When the layout finishes loading, the tabs get their images and addChapterMap
 * builds the normal map (0) and then the elite map (1), both stacked in one shared horizontal
 * scroll view. Switching tabs only changes which background and chapter menu are visible. Tapping
 * a playable city pushes that chapter's stage list; tapping the first locked elite city shows a
 * hint instead. Tutorial focus nodes are registered once the entry drop-down finishes and again
 * when the elite tab is opened.
 */
#include "Screens/Campaign/ChapterMapControl.h"

#include <cstring>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GuideManager.h"
#include "Flow/MainMenu.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/SceneManager.h"
#include "UI/ScrollViewPro.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_ChapterMap.ccbi";
// The background layouts keep their chapter menu under this tag.
const int kChapterMenuTag = 1;
// After the scroll view, which sees every touch first and tells a drag from a tap.
const int kChapterMenuPriority = 1;
const ccColor3B kPressedTint = {169, 169, 169};
const ccColor3B kWhite = {255, 255, 255};

GameDataManager* data() { return GameDataManager::sharedManager(); }

// Each call goes back to the game data manager, so it returns the current chapter table rather
// than a stored copy.
const std::vector<ChapterStageInfo>& chapters() { return data()->scriptConfig().m_ChapterTable.m_Chapters; }

// The name of the chapter at a list position, empty outside the list.
std::string chapterNameAt(int index)
{
    // Negative or too-large positions give an empty name, so a hint for a chapter near the start
    // of the list never reads outside the table.
    return index >= 0 && index < int(chapters().size()) ? chapters()[size_t(index)].name : std::string();
}

// The plate under a city with its name.
CCSprite* namePlate(const std::string& name, const CCSize& itemSize)
{
    CCSprite* plate = CCSprite::createWithSpriteFrameName("QUV_UI_Chapter_Name_Background.png");
    if (!plate)
        return nullptr;
    // With the anchor at 30% of the plate's height and y at 0, about a third of the plate hangs
    // below the item's bottom edge.
    plate->setAnchorPoint(CCPoint(0.5f, 0.3f));
    plate->setPosition(CCPoint(itemSize.width * 0.5f, 0));
    // The font size follows the resolution scale, so at scale 2 the label is drawn at 22.
    CCLabelTTF* label = CCLabelTTF::create("", "Helvetica-Bold", 11 * QuvUtils::getResolutionScale());
    if (label) {
        label->setString(name.c_str());
        label->setColor(kWhite);
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        const CCSize plateSize = plate->getContentSize();
        label->setPosition(CCPoint(plateSize.width * 0.5f, plateSize.height * 0.5f));
        plate->addChild(label);
    }
    return plate;
}

// A looping fire over a chapter not yet cleared.
void addFire(CCMenuItemImage* item)
{
    // If the animation is missing, the empty sprite stays on the item and only a log line marks
    // the gap.
    CCSprite* fire = CCSprite::create();
    const CCSize size = item->getContentSize();
    fire->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
    item->addChild(fire);
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Effect_City_OnFire");
    if (animation)
        fire->runAction(CCRepeatForever::create(CCAnimate::create(animation)));
    else
        CCLog("ChapterMapControl: no animation QUV_Effect_City_OnFire");
}

} // namespace

ChapterMapControl* ChapterMapControl::create() { return createNode<ChapterMapControl>(); }

ChapterMapControl* ChapterMapControl::control()
{
    return readScreenLayout<ChapterMapControl, ChapterMapControlLoader>(kLayout, "chapter map");
}

void ChapterMapControl::showChapterStageTableControl(int chapter, int difficulty)
{
    // An unknown chapter id only logs; nothing is pushed.
    const ChapterStageInfo* record = data()->scriptConfig().getChapterStageInfo(chapter);
    if (!record) {
        CCLog("ChapterMapControl: no chapter %d", chapter);
        return;
    }
    ChapterInfoControl* panel = ChapterInfoControl::control();
    if (!panel)
        return;
    panel->showChapter(record, difficulty, true);
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->pushTransitionView(panel, 0.5f, 0.5f);
}

// Stops any scheduled callbacks before the node goes away.
ChapterMapControl::~ChapterMapControl() { unscheduleAllSelectors(); }

SEL_MenuHandler ChapterMapControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only selectors aimed at this panel are resolved; any other target gets none.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onTabNormal:") == 0)
        return menu_selector(ChapterMapControl::onTabNormal);
    if (std::strcmp(name, "onTabHard:") == 0)
        return menu_selector(ChapterMapControl::onTabHard);
    return nullptr;
}

SEL_CCControlHandler ChapterMapControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ChapterMapControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The chain stops at the first name that matches. The method returns true even for names it
    // does not know.
    if (target == this)
        bindLayoutMember(name, "m_TabNormal", node, m_TabNormal) || bindLayoutMember(name, "m_TabHard", node, m_TabHard) ||
            bindLayoutMember(name, "m_MapContainer", node, m_MapContainer) ||
            bindLayoutMember(name, "m_BackgroundFrame", node, m_BackgroundFrame) ||
            bindLayoutMember(name, "m_TitleBackground", node, m_TitleBackground);
    return true;
}

void ChapterMapControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_TabNormal) {
        m_TabNormal->setNormalImage(CustomSprites::chapterTabNormalSprite(false));
        m_TabNormal->setSelectedImage(CustomSprites::chapterTabNormalSprite(true));
    }
    if (m_TabHard) {
        m_TabHard->setNormalImage(CustomSprites::chapterTabHardSprite(false));
        m_TabHard->setSelectedImage(CustomSprites::chapterTabHardSprite(true));
    }
    // Normal tab first, then hard; either one may be null, and setSelectDifficulty skips nulls.
    m_TabList = {m_TabNormal, m_TabHard};
    addChapterMap(0);
    addChapterMap(1);
}

CCMenuItemImage* ChapterMapControl::getChapterItem(int difficulty, int chapter) const
{
    CCMenu* menu = getChapterMenu(difficulty);
    // Items are tagged with the chapter id, so this looks up by id, not by list position.
    return menu ? dynamic_cast<CCMenuItemImage*>(menu->getChildByTag(chapter)) : nullptr;
}

void ChapterMapControl::addChapterMap(int difficulty)
{
    // A difficulty whose menu is already stored is not built twice.
    if (getChapterMenu(difficulty))
        return;
    if (!m_MapContainer) {
        CCLogRefusal(kLayout, "has no m_MapContainer; the map cannot be shown");
        return;
    }
    const CCSize view = m_MapContainer->getContentSize();
    CCNode* background =
        difficulty == 0 ? CustomSprites::chapterBackgroundNodeNormal() : CustomSprites::chapterBackgroundNodeHard();
    if (!background)
        return;
    // Tagging the background with its difficulty is how updateCurrentMap finds it in the scroll
    // container.
    background->setTag(difficulty);
    const CCSize mapSize = background->getContentSize();

    // One scroll view serves both maps. Its content size comes from the first background built,
    // which is normally the normal map.
    if (!m_ScrollView) {
        m_ScrollView = ScrollViewPro::create(view, nullptr);
        if (!m_ScrollView)
            return;
        m_ScrollView->setDirection(extension::kCCScrollViewDirectionHorizontal);
        m_ScrollView->ignoreAnchorPointForPosition(false);
        m_ScrollView->setAnchorPoint(CCPoint(0.5f, 0.5f));
        m_ScrollView->setPosition(CCPoint(view.width * 0.5f, view.height * 0.5f));
        m_MapContainer->addChild(m_ScrollView);
        m_ScrollView->setContentSize(mapSize);
    }
    // Both backgrounds sit in the same container; only visibility decides which one is seen.
    m_ScrollView->getContainer()->addChild(background);

    CCMenu* menu = dynamic_cast<CCMenu*>(background->getChildByTag(kChapterMenuTag));
    if (!menu) {
        CCLog("ChapterMapControl: the map background of difficulty %d has no chapter menu", difficulty);
        return;
    }
    menu->setAnchorPoint(CCPointZero);
    menu->setPosition(CCPointZero);
    // Gives the menu the touch priority that places it after the scroll view, as described at
    // kChapterMenuPriority.
    menu->setTouchPriority(kChapterMenuPriority);
    (difficulty == 0 ? m_NormalChapterMenu : m_HardChapterMenu) = menu;

    CCPoint offset = CCPointZero;
    bool firstLockedSeen = false;
    for (const ChapterStageInfo& chapter : chapters()) {
        const bool playable = data()->canPlayChapter(chapter.id, difficulty);
        CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(menu->getChildByTag(chapter.id));
        if (!item) {
            item = CCMenuItemImage::create();
            item->setTag(chapter.id);
            // Layout positions count y from the top. With a map height of 640, pos.y 100 becomes
            // 540.
            item->setPosition(CCPoint(chapter.pos.x, mapSize.height - chapter.pos.y));
            menu->addChild(item);
        }
        // Each state gets its own chapterIcon sprite, because a cocos2d node can have only one
        // parent. The pressed copy is tinted grey.
        CCSprite* pressed = CustomSprites::chapterIcon(chapter.pic, playable);
        if (pressed)
            pressed->setColor(kPressedTint);
        item->setNormalImage(CustomSprites::chapterIcon(chapter.pic, playable));
        item->setSelectedImage(pressed);
        item->setDisabledImage(CustomSprites::chapterIcon(chapter.pic, false));
        item->setTarget(this, menu_selector(ChapterMapControl::onChapterItem));
        if (CCSprite* plate = namePlate(chapter.name, item->getContentSize()))
            item->addChild(plate);

        // Only the first locked city on the elite map is turned back on. Every later locked city,
        // and every locked city on the normal map, stays disabled.
        bool enabled = playable;
        // The first locked elite city stays tappable so it can say what opens it.
        if (difficulty == 1 && !playable && !firstLockedSeen) {
            firstLockedSeen = true;
            enabled = true;
        }
        item->setEnabled(enabled);
        if (chapter.id == 1)
            offset = CCPoint(0, view.height * 0.75f - item->getPosition().y);
        // Marks playable chapters that are not finished yet; the fire is added only when the map
        // is built.
        if (playable && !data()->isChapterCompleteFinished(chapter.id, difficulty))
            addFire(item);
    }
    m_ScrollView->setContentOffset(offset, false);
}

void ChapterMapControl::setSelectDifficulty(int difficulty)
{
    CCMenuItemImage* chosen = difficulty == 1 ? m_TabHard : m_TabNormal;
    // A scale of −1 on x mirrors the title background for the elite map.
    if (m_TitleBackground)
        m_TitleBackground->setScaleX(difficulty == 1 ? -1.0f : 1.0f);
    for (CCMenuItemImage* tab : m_TabList) {
        if (!tab)
            continue;
        if (tab == chosen)
            tab->selected();
        else
            tab->unselected();
    }
    // The tabs are always re-marked, but the maps are only switched when the value changes.
    // Because the field starts at −1, the first call always switches.
    if (difficulty == m_SelectedDifficulty)
        return;
    m_SelectedDifficulty = difficulty;
    updateCurrentMap();
}

void ChapterMapControl::updateCurrentMap()
{
    if (m_NormalChapterMenu)
        m_NormalChapterMenu->setVisible(m_SelectedDifficulty == 0);
    if (m_HardChapterMenu)
        m_HardChapterMenu->setVisible(m_SelectedDifficulty == 1);
    if (!m_ScrollView)
        return;
    for (int difficulty = 0; difficulty <= 1; ++difficulty)
        if (CCNode* background = m_ScrollView->getContainer()->getChildByTag(difficulty))
            background->setVisible(m_SelectedDifficulty == difficulty);
}

void ChapterMapControl::onEnter()
{
    CCNode::onEnter();
    // On the first entry nothing is chosen yet, so the normal map is picked.
    if (m_SelectedDifficulty < 0)
        setSelectDifficulty(0);
    else
        updateCurrentMap();
}

void ChapterMapControl::enterWithAnimation()
{
    // Focus nodes are registered only after the drop-down effect ends, once items stand at their
    // final positions.
    CustomActions::runHomeMenuDropDownEffect(this, CCCallFunc::create(this, callfunc_selector(ChapterMapControl::delayForGuide)));
}

void ChapterMapControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void ChapterMapControl::delayForGuide()
{
    // Chapter 1 of the normal map is the tutorial's first target.
    if (CCMenuItemImage* first = getChapterItem(0, 1))
        registerFocusNodeForLoationType(first->getNormalImage(), kGuideFirstChapter);
    if (GuideManager::isInJingyingGuide() && m_TabHard)
        registerFocusNodeForLoationType(m_TabHard->getNormalImage(), kGuideEliteTab);
}

void ChapterMapControl::onTabNormal(CCObject*) { setSelectDifficulty(0); }

void ChapterMapControl::onTabHard(CCObject*)
{
    setSelectDifficulty(1);
    if (!GuideManager::isInJingyingGuide())
        return;
    // On the elite tab during the elite guide, chapter 1 of the elite map is offered first, and
    // then the tab's own step is reported as handled.
    if (CCMenuItemImage* first = getChapterItem(1, 1))
        registerFocusNodeForLoationType(first->getNormalImage(), kGuideFirstEliteChapter);
    focusLocationEventDidHandled(kGuideEliteTab);
}

void ChapterMapControl::onChapterItem(CCObject* sender)
{
    CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(sender);
    // A drag that ends over a city does not open it, and neither does an item that
    // shouldIgnoreNodeEvent rejects.
    if (!item || (m_ScrollView && m_ScrollView->isLastTouchMoved()) || shouldIgnoreNodeEvent(item->getNormalImage()))
        return;
    const int chapter = item->getTag();
    const int difficulty = m_SelectedDifficulty;
    if (data()->canPlayChapter(chapter, difficulty)) {
        // The location is read from the city before the stage list is pushed, then reported as
        // handled afterwards.
        const GuideLocationType location = getFocusNodeLocationType(item->getNormalImage());
        // Keeps the map referenced until the method returns, whatever the push does to the view
        // stack.
        CCRefPtr<ChapterMapControl> hold(this);
        showChapterStageTableControl(chapter, difficulty);
        focusLocationEventDidHandled(location);
        // Entering elite chapter 1 ends the elite guide.
        if (difficulty == 1 && chapter == 1)
            GuideManager::skipJingyingGuide();
        return;
    }
    // Locked normal cities do nothing here.
    if (difficulty != 1)
        return;
    // For locked elite chapter 5: if elite chapter 4 exists and is unfinished, the elite message
    // names list position 3. Otherwise the normal message names list position 4.
    const ChapterStageInfo* previous = data()->scriptConfig().getChapterStageInfo(chapter - 1);
    if (previous && !data()->isChapterCompleteFinished(chapter - 1, 1))
        HintControl::showHint(QuvUtils::format("精英副本\"%s\"通关后开启", chapterNameAt(chapter - 2).c_str()).c_str());
    else
        HintControl::showHint(QuvUtils::format("普通副本\"%s\"通关后开启", chapterNameAt(chapter - 1).c_str()).c_str());
}
