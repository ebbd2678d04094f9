/*
 * Sets up the arena and collection book tests: solid colours, ids, an arena.plist frame sheet,
 * layout-writer trees for each screen, and a fixture that installs them all before each test. Each
 * layout names, through member() and selector strings, the fields and handlers of the screen it is
 * written for. ArenaTest::SetUp writes these trees to .ccbi files, loads the sheets they draw from
 * and registers the arena and book screens, so tests can open them straight away. Tests tell what
 * was drawn by reading a pixel and comparing it to the colour given to a frame. openPanel,
 * confirmAlerts and entry let tests drive the home menu, alerts and ranking replies.
 */
#pragma once

// Shared by the arena and collection book tests: the flow's battle world over the loopback
// server (battles played by the battle scene on the battle suite's content), the arena's
// and the book's layouts written with the layout writer over a sheet drawn here, and the
// screens' registry entries filled as at start-up.

#include <string>
#include <vector>

#include "../flow/BattleFlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Data/JWCPlayer.h"
#include "Flow/MainMenu.h"
#include "Player/GameMessageManager.h"
#include "Screens/Hero/CollectionBookScreens.h"
#include "Screens/Modes/ArenaScreens.h"

namespace arenatest {

using namespace flowtest;
using uitest::FrameArt;
using uitest::Pixel;

// Each frame is a plain rectangle of one of these colours, so a pixel read tells which frame
// shows. For example, won.png and lost.png are both drawn at (320, 800), and a pixel there near
// kWon means the success picture is visible.
const Pixel kRowPlain{90, 90, 90, 255};
const Pixel kRowOwn{240, 200, 40, 255};
const Pixel kWon{0, 200, 0, 255};
const Pixel kLost{200, 0, 0, 255};
const Pixel kStamp{200, 0, 200, 255};
const Pixel kCardBack{30, 30, 160, 255};

// The player's own id, and two heroes of the rows.
const uint64_t kMe = 77;
// kHeroA is the model entry() uses when no model is passed. SetUp stores kMe as the account's
// player id, so an entry with uid kMe is the player's own row.
const unsigned int kHeroA = 11, kHeroB = 12;

// Frames of arena.plist, each a size and a colour, covering every frame name that arenaSprite is
// given in the layouts below.
inline std::vector<FrameArt> arenaFrames()
{
    std::vector<FrameArt> frames = {
        {"QUV_UI_List_ContentFrame.png", 500, 70, kRowPlain},
        {"QUV_UI_List_ContentFrame_Choose.png", 500, 70, kRowOwn},
        {"QUV_UI_GGZJ_Rank_First.png", 30, 30, uitest::kRed},
        {"QUV_UI_GGZJ_Rank_Second.png", 30, 30, uitest::kGreen},
        {"QUV_UI_GGZJ_Rank_Third.png", 30, 30, uitest::kBlue},
        {"won.png", 200, 100, kWon},
        {"lost.png", 200, 100, kLost},
        {"stamp.png", 40, 40, kStamp},
        {"QUV_Card_Back.png", 80, 100, kCardBack},
        {"QUV_UI_JXL_Scroll_Hmzl.png", 100, 30, uitest::kGreen},
        {"QUV_UI_JXL_Scroll_Qxgj.png", 100, 30, uitest::kBlue},
        {"face.png", 60, 30, uitest::kWhite},
    };
    // Appends the ten rank digits, QUV_UI_GGZJ_Rank_0.png through _9.png, each a 12 x 20 white
    // frame.
    for (int digit = 0; digit <= 9; ++digit)
        frames.push_back({"QUV_UI_GGZJ_Rank_" + std::to_string(digit) + ".png", 12, 20, uitest::kWhite});
    return frames;
}

namespace lw = uitest::lw;

// Positions a sprite at (x, y) and sets its displayFrame to the named frame of arena.plist, the
// sheet SetUp loads from arenaFrames.
inline lw::Node arenaSprite(const char* frame, float x, float y)
{
    return uitest::at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", "arena.plist", frame));
}

// The arena page around its origin: a 500 x 370 list (five rows) and the two labels.
inline lw::Node contestStartLayout()
{
    // The 500 x 400 body container starts at (-250, -200), so it is centred on the origin. The
    // table placeholder at its corner gives the list its 500 x 370 size. Both labels sit 230 above
    // the origin.
    return lw::Node("ContestStartControl")
        .withChild(flowtest::sized(uitest::at(lw::Node("CCNode"), -250, -200), 500, 400)
                       .member(lw::kDocumentRoot, "m_BodyContainer")
                       .withChild(flowtest::sized(uitest::at(lw::Node("CCNode"), 0, 0), 500, 370)
                                      .member(lw::kDocumentRoot, "m_TablePlaceholder")))
        .withChild(label("m_RankLabel", -100, 230))
        .withChild(label("m_ChallengeCountLabel", 100, 230));
}

// A row 500 x 74 drawn from its left edge: background, rank, card, texts and buttons.
inline lw::Node contestCellLayout()
{
    // The background is placed at (250, 37), half of 500 and half of 74, so the frame is centred
    // in the row. The challenge and exchange buttons share the same place, (450, 37).
    return lw::Node("ContestTableCell")
        .withChild(arenaSprite("QUV_UI_List_ContentFrame.png", 250, 37).member(lw::kDocumentRoot, "m_CellBackground"))
        .withChild(arenaSprite("QUV_UI_GGZJ_Rank_First.png", 25, 37).member(lw::kDocumentRoot, "m_RankIcon"))
        .withChild(uitest::at(lw::Node("CCNode"), 25, 37).member(lw::kDocumentRoot, "m_RankContainer"))
        .withChild(uitest::at(lw::Node("CCNode"), 90, 37).member(lw::kDocumentRoot, "m_CharacterNode"))
        .withChild(label("m_NameLabel", 200, 55))
        .withChild(label("m_LevelLabel", 200, 20))
        .withChild(uitest::at(lw::Node("CCNode"), 300, 20)
                       .member(lw::kDocumentRoot, "m_ZhandouliNode")
                       .withChild(label("m_ZhandouliLabel", 0, 0)))
        .withChild(label("m_ScoreLabel", 300, 55))
        .withChild(label("m_ScoreHintLabel", 300, 20))
        .withChild(label("m_JifenSalaryLabel", 380, 55))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_AvatarMenuItem", "onAvatar:", 90, 37))
                       .withChild(menuItem("CCMenuItemImage", "m_ChallengeMenuItem", "onChallenge:", 450, 37))
                       .withChild(menuItem("CCMenuItemImage", "m_ExchangeMenuItem", "onExchange:", 450, 37)));
}

// A label bound to no member, found by its tag.
inline lw::Node taggedLabel(int tag, float x, float y)
{
    // The tag is what tests pass to getChildByTag, because no member is bound. The font, size and
    // empty string give the label its starting state.
    return uitest::at(lw::Node("CCLabelTTF"), x, y)
        .with(lw::fontTTF("fontName", "Helvetica"))
        .with(lw::floatScale("fontSize", 20))
        .with(lw::text("string", ""))
        .with(lw::integer("tag", tag));
}

// An offer: its two tagged labels.
inline lw::Node offerNode(const char* member, float y)
{
    // Tag 1 sits 100 to the left of the offer's centre and tag 2 at the centre. Tests read tag 1
    // as the offer's amount and tag 2 as its price text.
    return uitest::at(lw::Node("CCNode"), 320, y)
        .member(lw::kDocumentRoot, member)
        .withChild(taggedLabel(1, -100, 0))
        .withChild(taggedLabel(2, 0, 0));
}

// The exchange popup over the whole window: the blank menu, labels, two offers, buttons.
inline lw::Node exchangeLayout()
{
    // m_BlankMenu is 640 x 960 at the origin, so it spans the whole window behind the popup. Each
    // exchange button sits at x 500 on its offer's row: y 550 for A and y 450 for B. Both buttons
    // call onMenuItem:, so the handler gets the item that was pressed. The close button is bound
    // to no member.
    return lw::Node("JJDExchangeControl")
        .withChild(flowtest::sized(uitest::at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"))
        .withChild(label("m_JifenCountLabel", 320, 700))
        .withChild(label("m_JJDCountLabel", 320, 650))
        .withChild(offerNode("m_ExchangeNodeA", 550))
        .withChild(offerNode("m_ExchangeNodeB", 450))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_DuihuanMenuItemA", "onMenuItem:", 500, 550))
                       .withChild(menuItem("CCMenuItemImage", "m_DuihuanMenuItemB", "onMenuItem:", 500, 450))
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onClose:", 560, 760)));
}

// The result menu: the won and lost pictures at the top, labels and the three buttons.
inline lw::Node resultLayout()
{
    // Both pictures share (320, 800), so whichever of m_SuccessNode and m_FailNode is visible sets
    // the colour read there. Of the three buttons, only close is bound to a member.
    return flowtest::sized(lw::Node("JWCCompleteMenu"), 640, 960)
        .withChild(arenaSprite("won.png", 320, 800).member(lw::kDocumentRoot, "m_SuccessNode"))
        .withChild(arenaSprite("lost.png", 320, 800).member(lw::kDocumentRoot, "m_FailNode"))
        .withChild(label("m_WeiWangWinLabel", 200, 600))
        .withChild(label("m_WeiWangWinString", 400, 600))
        .withChild(label("m_WeiWangLoseLabel", 200, 550))
        .withChild(label("m_WeiWangLoseString", 400, 550))
        .withChild(label("m_RankLabel", 400, 500))
        .withChild(label("m_ZhandouliLabel", 400, 450))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_CloseMenuItem", "onSelectClose:", 320, 200))
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onWujiang:", 160, 200))
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onZhuangbei:", 480, 200)));
}

// The book's entrance has two buttons on either side of the origin, at x -100 and 100, plus a
// return button bound to no member.
inline lw::Node entranceLayout()
{
    return lw::Node("JXLEntranceControl")
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_HMZLMenuItem", "onHMZL:", -100, 0))
                       .withChild(menuItem("CCMenuItemImage", "m_QXGJMenuItem", "onQXGJ:", 100, 0))
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onReturn:", 250, 250)));
}

// The book page around its origin: a 295 x 300 list, the title and the two labels.
inline lw::Node bookPageLayout()
{
    // A container 295 x 300 placed at (-150, -150) puts the list about centred on the origin. The
    // title sprite sits at y 330.
    return lw::Node("JXLMainControl")
        .withChild(arenaSprite("QUV_UI_JXL_Scroll_Hmzl.png", 0, 330).member(lw::kDocumentRoot, "m_TitleSprite"))
        .withChild(flowtest::sized(uitest::at(lw::Node("CCNode"), -150, -150), 295, 300).member(lw::kDocumentRoot, "m_TableContainer"))
        .withChild(label("m_ActivatedNumLabel", -100, 280))
        .withChild(label("m_EffectValueLabel", 100, 280))
        .withChild(menu().withChild(menuItem("CCMenuItemImage", "m_ReturnMenuItem", "onReturn:", 250, 330)));
}

// A group row 295 x 94: title, members, bonus, three card places, activate and stamp.
inline lw::Node groupCellLayout()
{
    // The three card places are items tagged 0, 1 and 2 at x 40, 110 and 180 (40 + 70 * i). All
    // call onCard: and are bound to no member, so the tag is what differs between them.
    lw::Node cards = menu().member(lw::kDocumentRoot, "m_CardMenu");
    for (int i = 0; i < 3; ++i)
        cards.withChild(menuItem("CCMenuItemImage", nullptr, "onCard:", 40 + 70 * i, 40).with(lw::integer("tag", i)));
    // The stamp sprite is drawn at the activate button's place, (260, 40).
    return lw::Node("JXLGroupCell")
        .withChild(label("m_GroupTitleLabel", 10, 84))
        .withChild(label("m_GroupMemberLabel", 80, 84))
        .withChild(label("m_EffectLabel", 250, 84))
        .withChild(cards)
        .withChild(menu().withChild(menuItem("CCMenuItemImage", "m_ActivateMenuItem", "onActivate:", 260, 40)))
        .withChild(arenaSprite("stamp.png", 260, 40).member(lw::kDocumentRoot, "m_ActivatedSprite"));
}

// Fixture of the arena and book tests, built on the battle world of PlayedBattleTest.
class ArenaTest : public PlayedBattleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. Then the files the screens load are written and the
        // screens are registered in FlowScreens::shared. Last, the player id becomes kMe, so
        // ranking rows with that uid count as the player's own.
        PlayedBattleTest::SetUp();
        writeArenaResources();
        installArenaScreens(FlowScreens::shared());
        installCollectionBookScreens(FlowScreens::shared());
        account()->m_PlayerId = kMe;
    }

    // Of the four ready-pose sheets, only the first holds the 60 x 60 red model frame. Sheets 2 to
    // 4 each get one frame, named other2 to other4.
    void writeArenaResources()
    {
        using namespace datafixtures;
        // The battle suite's models are all drawn with texture 5: its ready pose.
        for (int n = 1; n <= 4; ++n)
            writeSheet("QUV_Texture_Character_Ready_" + std::to_string(n) + ".plist",
                       n == 1 ? std::vector<FrameArt>{FrameArt("QUV_Character_5_Ready.png", 60, 60, uitest::kRed)}
                              : std::vector<FrameArt>{FrameArt("other" + std::to_string(n))},
                       true);
        loadSheet("cards.plist", uitest::cardFrames());
        // arena.plist must be loaded before any layout that names its frames is shown.
        loadSheet("arena.plist", arenaFrames());
        write("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
        write("QUV_UIControl_ContestStart.ccbi", layout(contestStartLayout()));
        write("QUV_UIControl_ContestTableCell.ccbi", layout(contestCellLayout()));
        write("QUV_UIControl_JJDExchange.ccbi", layout(exchangeLayout()));
        write("QUV_Menu_JWCComplete.ccbi", layout(resultLayout()));
        write("QUV_UIControl_JXLEntrance.ccbi", layout(entranceLayout()));
        write("QUV_UIControl_JXLMain.ccbi", layout(bookPageLayout()));
        write("QUV_UIControl_JXLGroupCell.ccbi", layout(groupCellLayout()));
        // All three button files hold the same sprite: face.png at the origin, 60 x 30 white.
        for (const char* button : {"QUV_Sprite_NormalButtonDuihuan.ccbi", "QUV_Sprite_NormalButtonJiHuo.ccbi",
                                   "QUV_Sprite_NormalButtonTiaozhan.ccbi"})
            write(button, layout(arenaSprite("face.png", 0, 0)));
    }

    // The home menu, entered, with the named panel pushed and settled.
    template <class T>
    T* openPanel(const char* name)
    {
        // Returns null when no home menu opens or no panel is registered under name. The home menu
        // is checked before FlowScreens::panel is asked.
        MainMenu* home = openHome();
        TransitionDelegate* panel = home ? FlowScreens::panel(name) : nullptr;
        if (!panel)
            return nullptr;
        // After the push, settle() runs the transition and deliverAll() answers the requests the
        // panel sent while opening. So the returned screen already holds the server's reply, such
        // as the ranking entries.
        home->pushTransitionView(panel, 0.5f, 0.5f);
        settle();
        deliverAll();
        // The result is null if the panel's owner is not a T.
        return dynamic_cast<T*>(panel->getOwner());
    }

    // Confirms every alert shown and delivers what that sent.
    void confirmAlerts()
    {
        // Only direct children of the running scene are searched for alerts.
        cc::CCArray* children = cc::CCDirector::sharedDirector()->getRunningScene()->getChildren();
        // All alerts are collected before any is confirmed, so the walk over the scene's children
        // ends before any onConfirm runs.
        std::vector<AlertControl*> shownAlerts;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (AlertControl* alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i)))
                shownAlerts.push_back(alert);
        for (AlertControl* alert : shownAlerts)
            alert->onConfirm(nullptr);
        // A single deliverAll after all the confirms answers everything they sent.
        deliverAll();
    }

    // A ranking entry of the reply.
    static std::string entry(uint64_t uid, const char* name, int rank, unsigned int model = kHeroA, int score = 0,
                             const char* type = "player")
    {
        // Fields other than the arguments are derived from rank: level is rank + 3, point is 40 -
        // rank, and force is 9000000000 + rank. For example, rank 2 gives level 5, point 38 and
        // force 9000000002. Score defaults to 0 and type to "player".
        return "{\"uid\": " + std::to_string(uid) + ", \"nickname\": \"" + name +
               "\", \"character_model_id\": " + std::to_string(model) + ", \"level\": " + std::to_string(rank + 3) +
               ", \"rank\": " + std::to_string(rank) + ", \"score\": " + std::to_string(score) + ", \"point\": " +
               std::to_string(40 - rank) + ", \"force\": " + std::to_string(9000000000ull + uint64_t(rank)) +
               ", \"type\": \"" + type + "\"}";
    }
};

} // namespace arenatest
