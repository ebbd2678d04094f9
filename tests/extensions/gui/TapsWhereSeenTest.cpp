// A tap reaches a button only where the player sees it: a button of a clipping list
// scrolled out of the list's view takes no tap, whatever its kind and whatever was made
// before it, and what is drawn there takes the tap instead.
#include <functional>

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCControlSlider.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GuiTestSupport.h"
#include "cocoa/CCSet.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cc;
using namespace cc::extension;
using namespace guitest;

namespace {

// The list's view, in the world: 300 x 200 at (100, 300).
const CCRect kView(100, 300, 300, 200);

// Centres of 80 x 40 buttons, in the world.
const CCPoint kInSight(250, 400), kAbove(250, 540), kBelow(250, 260), kLeft(60, 400), kRight(440, 400);

// Writes what took a tap.
class Taps : public CCObject {
public:
    explicit Taps(Log* log) : m_log(log) {}
    void item(CCObject*) { m_log->push_back("item"); }
    void back(CCObject*) { m_log->push_back("return"); }
    void button(CCObject*, unsigned int) { m_log->push_back("button"); }
    // A slider tells its value as the finger lands and as it lifts: once is enough here.
    void slider(CCObject*, unsigned int)
    {
        if (m_log->empty() || m_log->back() != "slider")
            m_log->push_back("slider");
    }

private:
    Log* m_log;
};

// Rows of 60 x 460 points; a tapped row is logged.
class Rows : public CCTableViewDataSource, public CCTableViewDelegate {
public:
    explicit Rows(Log* log) : m_log(log) {}
    CCSize tableCellSizeForIndex(CCTableView*, unsigned int) override { return CCSize(460, 60); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override
    {
        CCTableViewCell* cell = table->dequeueCell();
        return cell ? cell : CCTableViewCell::create();
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return 6; }
    void scrollViewDidScroll(CCScrollView*) override {}
    void scrollViewDidZoom(CCScrollView*) override {}
    void tableCellTouched(CCTableView*, CCTableViewCell* cell) override
    {
        m_log->push_back("row " + std::to_string(cell->getIdx()));
    }

private:
    Log* m_log;
};

class TapsWhereSeenTest : public GuiTest {
protected:
    void dispatch(CCTouch* touch, void (CCTouchDispatcher::*phase)(CCSet*, CCEvent*))
    {
        CCSet touches;
        touches.addObject(touch);
        (CCDirector::sharedDirector()->getTouchDispatcher()->*phase)(&touches, nullptr);
    }
    void tap(const CCPoint& at)
    {
        auto touch = touchAt(at.x, at.y);
        dispatch(touch.get(), &CCTouchDispatcher::touchesBegan);
        dispatch(touch.get(), &CCTouchDispatcher::touchesEnded);
    }
    // Down at one point, then on in steps of 10 points to another, then up.
    void drag(const CCPoint& from, const CCPoint& to)
    {
        auto touch = touchAt(from.x, from.y);
        dispatch(touch.get(), &CCTouchDispatcher::touchesBegan);
        for (int step = 1; step <= 10; ++step) {
            const float t = step / 10.0f;
            moveTo(touch.get(), from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            dispatch(touch.get(), &CCTouchDispatcher::touchesMoved);
        }
        dispatch(touch.get(), &CCTouchDispatcher::touchesEnded);
    }

    // A return button of 80 x 40 centred at the point, in a menu of its own.
    void returnButton(const CCPoint& at)
    {
        CCMenuItem* item = CCMenuItem::create(taps.get(), menu_selector(Taps::back));
        item->setContentSize(CCSize(80, 40));
        item->setPosition(at);
        CCMenu* menu = CCMenu::create(item, NULL);
        menu->setPosition(CCPointZero);
        stage(menu);
    }

    // A clipping list over the view, its content scrolled 100 points up; the row its
    // buttons go in, with the world's coordinates.
    CCNode* list()
    {
        CCLayer* content = CCLayer::create();
        content->setContentSize(CCSize(300, 600));
        m_List = CCScrollView::create(kView.size, content);
        m_List->setPosition(kView.origin);
        m_List->setContentOffset(CCPoint(0, -100));
        stage(m_List);
        CCNode* row = CCNode::create();
        m_List->addChild(row);
        row->setPosition(content->convertToNodeSpace(CCPointZero));
        return row;
    }

    // The kinds of button a row holds, each 80 x 40 (a slider's bar 80 x 20) centred at
    // the point of the world.
    using Maker = std::function<void(CCNode* row, const CCPoint& at)>;
    struct Kind {
        const char* name;
        Maker make;
    };
    std::vector<Kind> kinds()
    {
        Taps* target = taps.get();
        return {
            {"item",
             [target](CCNode* row, const CCPoint& at) {
                 CCMenuItem* item = CCMenuItem::create(target, menu_selector(Taps::item));
                 item->setContentSize(CCSize(80, 40));
                 item->setPosition(at);
                 CCMenu* menu = CCMenu::create(item, NULL);
                 row->addChild(menu);
                 menu->setPosition(CCPointZero);
             }},
            {"button",
             [target](CCNode* row, const CCPoint& at) {
                 CCControlButton* button = CCControlButton::create("OK", "Arial", 20);
                 button->setPreferredSize(CCSize(80, 40));
                 button->setZoomOnTouchDown(false);
                 button->setPosition(at);
                 button->addTargetWithActionForControlEvents(target, cccontrol_selector(Taps::button),
                                                             kCCControlEventTouchUpInside);
                 row->addChild(button);
             }},
            {"slider",
             [target](CCNode* row, const CCPoint& at) {
                 CCControlSlider* slider =
                     CCControlSlider::create(plainSprite(80, 20), plainSprite(80, 20), plainSprite(10, 30));
                 slider->setPosition(at);
                 slider->addTargetWithActionForControlEvents(target, cccontrol_selector(Taps::slider),
                                                             kCCControlEventValueChanged);
                 row->addChild(slider);
             }},
        };
    }

    Log log;
    CCRefPtr<Taps> taps = CCRefPtr<Taps>::adopt(new Taps(&log));
    CCScrollView* m_List = nullptr;
};

struct Place {
    const char* name;
    CCPoint at;
    bool seen;
};
const Place kPlaces[] = {
    {"in sight", kInSight, true}, {"above", kAbove, false}, {"below", kBelow, false},
    {"left", kLeft, false},       {"right", kRight, false},
};

// Each kind at each place, with nothing else there, under a return button made before
// the list, and under one made after it.
TEST_F(TapsWhereSeenTest, AButtonTakesATapOnlyWhereTheListShowsIt)
{
    enum Under { kNothing, kReturnBefore, kReturnAfter };
    for (const Kind& kind : kinds()) {
        for (const Place& place : kPlaces) {
            for (Under under : {kNothing, kReturnBefore, kReturnAfter}) {
                SCOPED_TRACE(testing::Message() << kind.name << " " << place.name << " under " << under);
                scene = nullptr;
                log.clear();
                // A return button is drawn over the list's edge only where the list hides.
                const bool withReturn = under != kNothing && !place.seen;
                if (withReturn && under == kReturnBefore)
                    returnButton(place.at);
                kind.make(list(), place.at);
                if (withReturn && under == kReturnAfter)
                    returnButton(place.at);
                tap(place.at);
                Log expected;
                if (place.seen)
                    expected.push_back(kind.name);
                if (withReturn)
                    expected.push_back("return");
                EXPECT_EQ(log, expected);
                scene->onExit();
            }
        }
    }
}

// A table's own rows: a table inside a clipping list, larger than the list's view, takes
// a tap on a row only within that view, and what is drawn beside it takes the rest.
TEST_F(TapsWhereSeenTest, ATableRowTakesATapOnlyWhereTheListAroundItShowsIt)
{
    Rows rows(&log);
    for (const Place& place : kPlaces) {
        for (bool withReturn : {false, true}) {
            if (place.seen && withReturn)
                continue;
            SCOPED_TRACE(testing::Message() << place.name << (withReturn ? " under a return button" : ""));
            scene = nullptr;
            log.clear();
            if (withReturn)
                returnButton(place.at);
            // 460 x 360 from (20, 220): around the list's view on every side.
            CCTableView* table = CCTableView::create(&rows, CCSize(460, 360));
            table->setDelegate(&rows);
            table->setVerticalFillOrder(kCCTableViewFillTopDown);
            CCNode* row = list();
            row->addChild(table);
            table->setPosition(row->convertToNodeSpace(CCPoint(20, 220)));
            table->reloadData();
            tap(place.at);
            Log expected;
            if (place.seen)
                expected.push_back("row 2");  // rows of 60 from the top at 580
            if (withReturn)
                expected.push_back("return");
            EXPECT_EQ(log, expected);
            scene->onExit();
        }
    }
}

// A drag that starts on a button or a row in sight still scrolls its list; a table's row
// dragged is not taken as tapped (buttons leave that to their screens, which ask the list).
TEST_F(TapsWhereSeenTest, ADragFromARowInSightStillScrolls)
{
    std::vector<Kind> buttons = kinds();
    buttons.pop_back();  // a slider's drag moves its thumb
    for (const Kind& kind : buttons) {
        SCOPED_TRACE(kind.name);
        scene = nullptr;
        log.clear();
        kind.make(list(), kInSight);
        // The list hears the finger before the menu, as a list of menus is set up.
        m_List->setTouchPriority(kCCMenuHandlerPriority - 1);
        const float before = m_List->getContentOffset().y;
        drag(kInSight, CCPoint(kInSight.x, kInSight.y + 60));
        EXPECT_GT(m_List->getContentOffset().y, before + 40);
        scene->onExit();
    }

    scene = nullptr;
    log.clear();
    Rows rows(&log);
    CCTableView* table = CCTableView::create(&rows, kView.size);
    table->setDelegate(&rows);
    table->setPosition(kView.origin);
    stage(table);
    table->reloadData();
    const float before = table->getContentOffset().y;
    drag(kInSight, CCPoint(kInSight.x, kInSight.y + 60));
    EXPECT_GT(table->getContentOffset().y, before + 40);
    EXPECT_EQ(log, Log{});
}

} // namespace
