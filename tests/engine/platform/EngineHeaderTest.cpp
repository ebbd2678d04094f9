#include <gtest/gtest.h>
#include <string>

#include "engine.h"

// The umbrella header compiles on its own and brings the whole engine.
TEST(EngineHeader, BringsTheWholeEngine)
{
    EXPECT_FALSE(std::string(cc::engineVersion()).empty());
    EXPECT_NE(cc::CCDirector::sharedDirector(), nullptr);
    EXPECT_NE(cc::CCFileUtils::sharedFileUtils(), nullptr);
}
