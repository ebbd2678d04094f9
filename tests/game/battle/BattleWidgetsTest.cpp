#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/IBattleFlow.h"

namespace {

// Widgets that count the calls that reach them and pass each on.
class CountingWidgets : public ChainedBattleWidgets {
public:
    void registerModePanelLoaders(cc::extension::CCNodeLoaderLibrary* library) override
    {
        ++calls;
        ChainedBattleWidgets::registerModePanelLoaders(library);
    }
    int calls = 0;
};

// The screens' widgets installed again, as a restart of the game installs them: each stays
// once in the chain, whatever the order, and a call reaches each once and ends at the
// built-in widgets (a loop would never end).
TEST(BattleWidgetsTest, InstallingAgainKeepsEachOnceInTheChain)
{
    const std::vector<std::string> orders = {"ab", "abab", "abba", "aabb", "abaab"};
    for (const std::string& order : orders) {
        SCOPED_TRACE(order);
        CountingWidgets a, b;
        IBattleWidgets::install(nullptr);
        for (char which : order)
            (which == 'a' ? a : b).installOverCurrent();
        IBattleWidgets::current().registerModePanelLoaders(nullptr);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(b.calls, 1);
        EXPECT_EQ(&IBattleWidgets::current(), &b) << "the later first install on top";
        IBattleWidgets::install(nullptr);
    }
}

} // namespace
