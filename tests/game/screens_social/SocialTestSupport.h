#pragma once

// Shared by the social screens' tests: the flow's world with the loopback server as the
// game server, the sample set's own layouts of these screens over their sheet, a small card
// and the kit's tab and icon frames drawn here, two hero models and an equipment model, and
// two chapters of our own.

#include <string>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "CCScheduler.h"
#include "Data/ChapterTable.h"
#include "Data/GameConfig.h"
#include "Flow/MainMenu.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Social/SocialScreens.h"
#include "SocialLayouts.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace socialtest {

using namespace flowtest;
using uitest::FrameArt;
using uitest::Pixel;

// Hero 11 has a ready pose (red), hero 12 none; 501 is a sword.
const unsigned int kHeroA = 11, kHeroB = 12, kSword = 501;

// A friend row of a list reply.
inline std::string row(uint64_t uid, const std::string& nickname, int level, uint64_t force, int model = kHeroA)
{
    return "{\"uid\": " + std::to_string(uid) + ", \"nickname\": \"" + nickname + "\", \"level\": " +
           std::to_string(level) + ", \"force\": " + std::to_string(force) +
           ", \"character_model_id\": " + std::to_string(model) + "}";
}
inline std::string rows(const std::vector<std::string>& list)
{
    std::string out = "{\"friends\": [";
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + list[i];
    return out + "]}";
}

inline std::string repeated(const std::string& unit, int times)
{
    std::string text;
    while (times-- > 0)
        text += unit;
    return text;
}

// A request path with its percent escapes undone.
inline std::string decodedPath(const std::string& path)
{
    std::string text;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '%' && i + 2 < path.size()) {
            text += char(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += path[i];
        }
    return text;
}

// Empties the box and types the text into it a character at a time, then the return key,
// which ends the editing.
inline void typeInto(cc::extension::CCEditBox* box, const std::string& text)
{
    box->setText("");
    box->touchDownAction(nullptr, 0);
    ASSERT_TRUE(box->getEditBoxImpl()->isEditing());
    cc::CCIMEDispatcher* keyboard = cc::CCIMEDispatcher::sharedDispatcher();
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            ++end;
        keyboard->dispatchInsertText(text.data() + i, int(end - i));
        i = end;
    }
    keyboard->dispatchInsertText("\n", 1);
    ASSERT_FALSE(box->getEditBoxImpl()->isEditing());
}

class SocialTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        writeWorld();
        loadTables();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        ScriptConfig& script = data()->m_GameConfig->m_ScriptConfig;
        script.m_SysConfig.friend_num_limit = 30;
        const char* const names[] = {"雾沼", "灰林关"};
        for (int id = 1; id <= 2; ++id) {
            ChapterStageInfo chapter;
            chapter.id = id;
            chapter.name = names[id - 1];
            chapter.num = 3;
            script.m_ChapterTable.m_Chapters.push_back(chapter);
        }
        installSocialScreens(FlowScreens::shared());
        answerHomeRequests();
        runMainScene();
    }

    void writeWorld()
    {
        using namespace datafixtures;
        std::vector<std::string> heroes;
        const struct {
            unsigned int id;
            uint8_t quality;
            const char* name;
        } models[] = {{kHeroA, 2, "Archer"}, {kHeroB, 3, "Brute"}};
        for (const auto& m : models) {
            NpcBaseRecord record;
            record.id = m.id;
            record.name = m.name;
            record.quality = m.quality;
            record.texture = m.id;
            record.dataModel = 1;
            heroes.push_back(record.bytes());
        }
        write("NpcBase.obj", objTable(heroes, NpcBase::kSize));
        EquipBaseRecord sword;
        sword.id = kSword;
        sword.quality = 4;
        sword.name = "Longsword";
        write("EquipBase.obj", objTable({sword.bytes()}, EquipBase::kSize));
        for (int n = 1; n <= 4; ++n) {
            std::vector<FrameArt> ready = {FrameArt("other" + std::to_string(n))};
            if (n == 1)
                ready = {FrameArt("QUV_Character_11_Ready.png", 60, 60, uitest::kRed)};
            writeSheet("QUV_Texture_Character_Ready_" + std::to_string(n) + ".plist", ready, true);
        }
        writeSheet("cards.plist", uitest::cardFrames());
        frames_()->addSpriteFramesWithFile("cards.plist");
        // The kit's frames these screens name: tab grounds and titles, icons, the currencies'
        // pictures, the fragment mark.
        loadSheet("kit.plist", {{"QUV_UI_Tab_Grey.png", 140, 56, uitest::kGrey},
                                {"QUV_UI_Award_Coin.png", 48, 48, uitest::kGreen},
                                {"QUV_UI_Award_Copper.png", 48, 48, uitest::kGreen},
                                {"QUV_UI_Button_Friend.png", 100, 40, uitest::kBlue},
                                {"QUV_UI_Friend_Button_Add.png", 40, 40, uitest::kGreen},
                                {"QUV_UI_Title_Richang.png", 100, 40, uitest::kBlue},
                                {"QUV_UI_Title_Chengjiu.png", 100, 40, uitest::kGreen},
                                {"QUV_UI_Button_Get.png", 80, 40, uitest::kGreen},
                                {"QUV_UI_Pass_Stage_Reward_Gold.png", 30, 30, uitest::kRed},
                                {"QUV_UI_Equip_Fragment1.png", 20, 20, uitest::kBlue},
                                {"QUV_UI_Soul_Blue.png", 20, 20, uitest::kBlue}});
        write("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
        std::vector<std::string> failures;
        sociallayouts::writeSocialLayouts(m_Folders->resources(), failures, "");
        ASSERT_TRUE(failures.empty()) << failures.front();
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }

    // Types the text into the box, which must then hold and show `held`, and sends it with
    // `send`: the last request must carry exactly that after `request`.
    void expectSentAsHeld(cc::extension::CCEditBox* box, const std::string& typed, const std::string& held,
                          const std::function<void()>& send, const std::string& request)
    {
        typeInto(box, typed);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(std::string(box->getText()), held);
        EXPECT_EQ(std::string(box->getEditBoxImpl()->textLabel()->getString()), held) << "the box shows another text";
        send();
        deliverAll();
        EXPECT_EQ(decodedPath(sent().back()), request + held);
    }

    // The last node of the class on the running scene, or null.
    template <class T>
    static T* onScene()
    {
        cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene();
        cc::CCArray* children = scene ? scene->getChildren() : nullptr;
        T* found = nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* node = dynamic_cast<T*>(children->objectAtIndex(i)))
                found = node;
        return found;
    }

    // Every pixel of the world rectangle read back after drawing the running scene; true
    // when one of them has the colour.
    bool drawnWithin(const cc::CCRect& area, const Pixel& colour)
    {
        render(cc::CCDirector::sharedDirector()->getRunningScene());
        for (int y = int(area.getMinY()) + 1; y < int(area.getMaxY()); y += 2)
            for (int x = int(area.getMinX()) + 1; x < int(area.getMaxX()); x += 2)
                if (testsupport::readPixel(x, y) == colour)
                    return true;
        return false;
    }
    // The pixels of the world rectangle after drawing the running scene.
    std::vector<Pixel> pixelsWithin(const cc::CCRect& area)
    {
        render(cc::CCDirector::sharedDirector()->getRunningScene());
        std::vector<Pixel> pixels;
        for (int y = int(area.getMinY()); y < int(area.getMaxY()); ++y)
            for (int x = int(area.getMinX()); x < int(area.getMaxX()); ++x)
                pixels.push_back(testsupport::readPixel(x, y));
        return pixels;
    }
    // The node and every node above it visible.
    static bool onScreen(cc::CCNode* node)
    {
        for (; node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    }
    static cc::CCRect worldBox(cc::CCNode* node)
    {
        const cc::CCSize size = node->getContentSize();
        const cc::CCPoint a = node->convertToWorldSpace(cc::CCPoint(0, 0));
        const cc::CCPoint b = node->convertToWorldSpace(cc::CCPoint(size.width, size.height));
        return cc::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

} // namespace socialtest
