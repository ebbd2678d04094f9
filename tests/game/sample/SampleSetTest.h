#pragma once

// The sample set, written by its tool once for a suite; each test starts the game's
// singletons afresh on it, with the game's search paths and resolution scale for a phone.

#include <string>
#include <vector>

#include "Data/ResourceManage.h"
#include "DrawTest.h"
#include "GameWorldReset.h"
#include "Helper/QuvUtils.h"
#include "Player/GameDataManager.h"
#include "SampleResources.h"
#include "TempFolders.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "UI/SceneManager.h"

namespace sampletest {

constexpr int kPlatformIPhone = 4;

class SampleSetTest : public testsupport::DrawTest {
protected:
    static void SetUpTestSuite()
    {
        s_folders = new testsupport::TempFolders();
        s_failures = sampleresources::writeSampleResources(s_folders->resources());
    }
    static void TearDownTestSuite()
    {
        delete s_folders;
        s_folders = nullptr;
    }

    void SetUp() override
    {
        DrawTest::SetUp();
        ASSERT_TRUE(s_failures.empty()) << s_failures.front();
        resetSingletons();
        QuvUtils::initResourceScale(kPlatformIPhone, nullptr);
    }

    void TearDown() override
    {
        resetSingletons();
        QuvUtils::m_ResolutionScale = 1.0f;
        DrawTest::TearDown();
    }

    static void resetSingletons() { testsupport::resetGameWorld(); }

    static inline testsupport::TempFolders* s_folders = nullptr;
    static inline std::vector<std::string> s_failures;
};

} // namespace sampletest
