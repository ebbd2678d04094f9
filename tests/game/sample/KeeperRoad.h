#pragma once

// The game on the sample set as its hero keeper plays it: the set written once for a suite
// and copied for each test, this device signing in to the stand-in as the keeper.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../e2e/RoadFixture.h"
#include "Flow/MainMenu.h"
#include "Flow/SystemMenuControl.h"
#include "Helper/QuvUtils.h"
#include "SampleRoster.h"
#include "UI/IndicatorControl.h"

class KeeperRoad : public e2e::RoadFixture {
protected:
    static void SetUpTestSuite()
    {
        s_Set = new testsupport::TempFolders();
        s_Failures = sampleresources::writeSampleResources(s_Set->resources());
    }
    static void TearDownTestSuite()
    {
        delete s_Set;
        s_Set = nullptr;
    }

    void writeSampleSet(const std::string& folder) override
    {
        ASSERT_TRUE(s_Failures.empty()) << s_Failures.front();
        std::filesystem::copy(s_Set->resources(), folder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    void SetUp() override
    {
        // Before the account state reads this device's identity.
        QuvUtils::setDebugDevice(true, sample::heroKeeper().device);
        RoadFixture::SetUp();
    }

    void TearDown() override
    {
        QuvUtils::setDebugDevice(false, QuvUtils::defaultDebugDeviceIdentifier());
        RoadFixture::TearDown();
    }

    static MainMenu* home() { return currentMenu<MainMenu>(); }

    void settleAll()
    {
        deliverAll();
        settle();
        deliverAll();
        tick(0.5f);
    }

    // What the scene holds at home, which backHome() keeps.
    void rememberHome()
    {
        m_Baseline.clear();
        cc::CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            m_Baseline.insert(static_cast<cc::CCNode*>(children->objectAtIndex(i)));
    }

    // Back to the home group, every popup over the scene gone.
    void backHome()
    {
        cc::CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
        std::vector<cc::CCNode*> extra;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (!m_Baseline.count(static_cast<cc::CCNode*>(children->objectAtIndex(i))))
                extra.push_back(static_cast<cc::CCNode*>(children->objectAtIndex(i)));
        for (cc::CCNode* node : extra)
            node->removeFromParentAndCleanup(true);
        while (IndicatorControl::getIndicatorCount() > 0)
            IndicatorControl::hideIndicator();
        if (MainMenu* menu = home()) {
            menu->onSystemMenuItem(menu->getSystemMenu(), SystemMenuItem::kHome);
            settleAll();
        }
    }

    std::set<cc::CCNode*> m_Baseline;

    static inline testsupport::TempFolders* s_Set = nullptr;
    static inline std::vector<std::string> s_Failures;
};
