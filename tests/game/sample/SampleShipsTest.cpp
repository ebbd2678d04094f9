// Every resource the game's code names by its whole file name ships in the sample set,
// whatever its kind: layouts, property lists (sheets, animation lists, particles), fonts,
// sounds, scripts and tables; a picture name is shipped as a file or as a frame of one of
// the set's sheets. The names are read from the game's sources, so a screen that comes to
// name a new file is checked without a list to keep.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "LogCapture.h"
#include "SampleSetTest.h"
#include "host/PropertyList.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CustomActions.h"
#include "cocoa/CCArray.h"

namespace fs = std::filesystem;

namespace {

// Files the game writes in its data folder, not resources.
const std::set<std::string> kDataFiles = {"login_data.plist", "player_achievements.plist"};

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole file names in the string literals of the game's code (Classes and app); a
// literal that is only the end of a name ("_1.png") is left out.
std::set<std::string> namedResources()
{
    static const std::regex literal(
        R"re("([A-Za-z0-9][A-Za-z0-9_./-]*\.(ccbi|plist|png|jpg|fnt|mp3|wav|ogg|ccz|tmx|lua|obj))")re");
    std::set<std::string> names;
    for (const char* folder : {"Classes", "app"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(ORVANDEL_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h")
                continue;
            const std::string text = readText(entry.path());
            for (std::sregex_iterator match(text.begin(), text.end(), literal), end; match != end; ++match)
                if (!kDataFiles.count((*match)[1]))
                    names.insert((*match)[1]);
        }
    }
    return names;
}

class SampleShipsTest : public sampletest::SampleSetTest {
protected:
    // The frames of every sheet of the set, by name.
    std::set<std::string> sheetFrames() const
    {
        std::set<std::string> frames;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(s_folders->resources())) {
            if (entry.path().extension() != ".plist")
                continue;
            host::PlistValue list;
            if (!host::readPropertyList(entry.path().string(), list))
                continue;
            if (const host::PlistValue* named = list.find("frames"))
                for (const auto& frame : named->entries)
                    frames.insert(frame.first);
        }
        return frames;
    }
};

TEST_F(SampleShipsTest, EveryResourceTheCodeNamesShips)
{
    const std::set<std::string> names = namedResources();
    ASSERT_GT(names.size(), 200u) << "the sources were not read";
    EXPECT_TRUE(names.count("QUV_Menu_Main.ccbi"));
    EXPECT_TRUE(names.count("CardAnimations.plist"));
    const std::set<std::string> frames = sheetFrames();
    for (const std::string& name : names) {
        // Found where the game looks: the set's folders for this screen kind.
        const bool file = fs::exists(ResourceManage::fullPathForFilename(name));
        const bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        EXPECT_TRUE(file || (picture && frames.count(name))) << name << " is named by the game and not in the sample set";
    }
}

// The large cards' colour loops read from their own list, over the preloaded cards' sheet,
// without a line about a missing file or frame.
TEST_F(SampleShipsTest, CardColourLoopsPlayTheirFrames)
{
    cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_Cards_1.plist");
    testsupport::LogCapture log;
    for (int quality : {3, 4}) {
        cc::CCAnimation* colour = CustomActions::animationForCardColor(quality);
        ASSERT_NE(colour, nullptr) << quality;
        EXPECT_EQ(colour->getFrames()->count(), 4u) << quality;
    }
    for (const char* mark : {"not found", "cannot be read", "has no animation", "not in the sprite-frame cache"})
        EXPECT_EQ(log.text.find(mark), std::string::npos) << log.text;
}

} // namespace
