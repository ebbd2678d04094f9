#include <gtest/gtest.h>

#include <vector>

#include "Battle/SkillDamage.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"

namespace {

const float kFrame = 1.0f / 60;

// The frames (from 1) in which the record is due and activated, as its holder works it.
std::vector<int> activations(SkillDamage& record, int frames)
{
    std::vector<int> due;
    for (int i = 1; i <= frames && !record.isInvalid(); ++i) {
        record.update(kFrame);
        if (record.isActivated() && record.m_Repeats >= 1) {
            record.activate();
            due.push_back(i);
        }
    }
    return due;
}

// A fresh record is one hit with ratio 1 and no delay: due in its first frame, done
// right after; with no hits left, activating changes nothing.
TEST(SkillDamageTest, FreshRecordStrikesOnceAtOnce)
{
    cc::CCRefPtr<SkillDamage> record(SkillDamage::create());
    EXPECT_EQ(record->m_Repeats, 1);
    EXPECT_FLOAT_EQ(record->m_Ratio, 1.0f);
    EXPECT_TRUE(record->getTag().empty());
    record->update(kFrame);
    EXPECT_TRUE(record->isActivated());
    EXPECT_FALSE(record->isInvalid());
    record->activate();
    EXPECT_TRUE(record->isInvalid());
    EXPECT_EQ(record->m_Activations, 1);

    record->m_Delay = 0.3f;
    record->activate();
    EXPECT_EQ(record->m_Repeats, 0);
    EXPECT_EQ(record->m_Activations, 1);
    EXPECT_FLOAT_EQ(record->m_Delay, 0.3f);
    cc::CCPoolManager::sharedPoolManager()->pop();
}

// Delay 0.15, three hits 0.5 apart: 0.15, 0.65 and 1.15 s.
TEST(SkillDamageTest, AreaRecordStrikesOnItsTimetable)
{
    SkillDamage record;
    record.m_Delay = 0.15f;
    record.m_Repeats = 3;
    record.m_Interval = 0.5f;
    const std::vector<int> due = activations(record, 120);
    ASSERT_EQ(due.size(), 3u);
    const int expected[] = {9, 39, 69};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(due[i], expected[i], 1);
    EXPECT_TRUE(record.isInvalid());
}

// The delay and the status time stop at 0; a speed-up's start delay goes below it.
TEST(SkillDamageTest, ClocksStopAtZeroButTheStartDelay)
{
    AddSpeedSkillDamage record;
    record.m_Delay = 0.01f;
    record.m_StatusTime = 0.02f;
    record.m_StartDelay = 0.01f;
    record.update(0.5f);
    EXPECT_EQ(record.m_Delay, 0.0f);
    EXPECT_EQ(record.m_StatusTime, 0.0f);
    EXPECT_FLOAT_EQ(record.m_StartDelay, -0.49f);
    record.update(0.5f);
    EXPECT_FLOAT_EQ(record.m_StartDelay, -0.49f);  // no longer counted once it ran out
}

// A record with a status time waits for it as well as for its delay; an entangle
// record waits for its delay alone. Either stays valid while status time is left.
TEST(SkillDamageTest, StatusTimeHoldsBackAllButEntangle)
{
    SkillDamage plain;
    TwineSkillDamage twine;
    for (SkillDamage* record : {&plain, static_cast<SkillDamage*>(&twine)}) {
        record->m_Repeats = 2;
        record->m_Interval = 1.0f;
        record->m_Duration = 3.0f;
        record->activate();
    }
    for (int i = 0; i < 61; ++i) {
        plain.update(kFrame);
        twine.update(kFrame);
    }
    EXPECT_FALSE(plain.isActivated());
    EXPECT_TRUE(twine.isActivated());
    twine.activate();
    EXPECT_EQ(twine.m_Repeats, 0);
    EXPECT_FALSE(twine.isInvalid());  // its status time restarted at 3 s
    for (int i = 0; i < 179; ++i)
        twine.update(kFrame);
    EXPECT_FALSE(twine.isInvalid());
    twine.update(2 * kFrame);
    EXPECT_TRUE(twine.isInvalid());
}

// A copy keeps every field, its class's own and its tag included, and is of its class.
TEST(SkillDamageTest, CopiesKeepTheirClass)
{
    CuiduFeidaoSkillDamage knife;
    knife.m_Amount = 70;
    knife.m_Duration = 2;
    knife.m_ReduceDefense = 0.5f;
    knife.m_EffectId = 20;
    cc::CCRefPtr<SkillDamage> copy(knife.copyDamage());
    auto* same = dynamic_cast<CuiduFeidaoSkillDamage*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->getTag(), "Tag_CuiduFeidaoSkillDamage");
    EXPECT_EQ(same->getKind(), SkillDamage::kCuiduFeidao);
    EXPECT_EQ(same->m_Amount, 70);
    EXPECT_FLOAT_EQ(same->m_ReduceDefense, 0.5f);
    EXPECT_EQ(same->m_EffectId, 20);

    const struct {
        SkillDamage* record;
        const char* tag;
    } tags[] = {{new IceArrowSkillDamage(), "Tag_IceArrowSkillDamage"},
                {new TwineSkillDamage(), "Tag_TwineSkillDamage"},
                {new FireArrowSkillDamage(), "Tag_FireArrowSkillDamage"},
                {new LightningStrikeSkillDamage(), "Tag_LightningStrikeSkillDamage"},
                {new AddSpeedSkillDamage(), "Tag_AddSpeedSkillDamage"},
                {new PilizhanSkillDamage(), "Tag_PilizhanSkillDamage"}};
    for (const auto& t : tags) {
        cc::CCRefPtr<SkillDamage> record = cc::CCRefPtr<SkillDamage>::adopt(t.record);
        cc::CCRefPtr<SkillDamage> copied(record->copyDamage());
        EXPECT_EQ(copied->getTag(), t.tag);
        EXPECT_EQ(copied->getKind(), record->getKind());
    }
    cc::CCPoolManager::sharedPoolManager()->pop();
}

} // namespace
