#include "Battle/IBattleFlow.h"

#include "Battle/BattleFinishBanner.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"

namespace {

class BuiltInFlow : public IBattleFlow {
public:
    void levelComplete(bool, bool) override {}
    void updateGame() override {}
    void updateStageKilledCount(cc::CCArray*) override {}
    void requestMoreNanmanNpcs() override {}
    BattleInfo* getCurrentBattleInfo() override { return nullptr; }
    void pauseGame() override { cc::CCDirector::sharedDirector()->pause(); }
    void resumeGame() override { cc::CCDirector::sharedDirector()->resume(); }
    void gameSceneDidEnter() override {}
    void slideGuideDidFinished() override {}
    int currentGuideStep() override { return 0; }
};

class BuiltInWidgets : public IBattleWidgets {
public:
    BattleFinishBanner* createFinishBanner() override { return BattleFinishBanner::create(); }
    cc::CCNode* buttonSpriteForQuitItem() override { return nullptr; }
    cc::CCNode* buttonSpriteForContinueItem() override { return nullptr; }
    // Until the screens install theirs, a scene layout holding the panels still reads, its
    // panels plain nodes.
    void registerModePanelLoaders(cc::extension::CCNodeLoaderLibrary* library) override
    {
        if (!library)
            return;
        for (const char* panel : {"GGZJBuffPanelControl", "NMRQSceneTitlePanelControl", "XTDWSceneTitlePanelControl"})
            library->registerCCNodeLoader(panel, cc::extension::CCNodeLoader::loader());
    }
};

BuiltInFlow s_builtInFlow;
IBattleFlow* s_flow = nullptr;
BuiltInWidgets s_builtInWidgets;
IBattleWidgets* s_widgets = nullptr;

} // namespace

IBattleFlow& IBattleFlow::current() { return s_flow ? *s_flow : s_builtInFlow; }

void IBattleFlow::install(IBattleFlow* flow) { s_flow = flow; }

IBattleWidgets& IBattleWidgets::current() { return s_widgets ? *s_widgets : s_builtInWidgets; }

void IBattleWidgets::install(IBattleWidgets* widgets) { s_widgets = widgets; }

void ChainedBattleWidgets::installOverCurrent()
{
    IBattleWidgets& current = IBattleWidgets::current();
    // Already in the chain (a restart installs the screens again, in their order): linking
    // again would make these their own predecessor, and every call would go round for ever.
    for (IBattleWidgets* link = &current; link;) {
        if (link == this)
            return;
        ChainedBattleWidgets* chained = dynamic_cast<ChainedBattleWidgets*>(link);
        link = chained ? chained->m_Previous : nullptr;
    }
    m_Previous = &current;
    IBattleWidgets::install(this);
}
