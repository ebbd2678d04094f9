#include <climits>

#include "Data/LuaSysConfig.h"
#include "GameDataTest.h"
#include "Helper/LuaStack.h"

namespace {

class LuaStackTest : public DataTest {
protected:
    // A stack that has run the text.
    LuaStack* run(const char* text)
    {
        LuaStack* stack = LuaStack::create();
        EXPECT_NE(stack, nullptr);
        EXPECT_TRUE(stack->executeString(text, "test.lua")) << (m_Log.empty() ? "" : m_Log.back());
        return stack;
    }
};

TEST_F(LuaStackTest, GlobalsConvertAsTheReadersNeed)
{
    LuaStack* stack = run("i = 2.9; n = -2.9; s = '12'; t = 'abc'; x = 7.25; big = 1e300; nan = 0/0;"
                          "tbl = {}; f0 = 0; ff = false; neg = -1e300");
    struct Case {
        const char* name;
        int asInt;
        float asFloat;
        const char* asText;
    };
    const Case cases[] = {
        {"i", 2, 2.9f, "2.9"},       {"n", -2, -2.9f, "-2.9"},       {"s", 12, 12.0f, "12"},
        {"t", 0, 0.0f, "abc"},       {"x", 7, 7.25f, "7.25"},        {"missing", 0, 0.0f, ""},
        {"tbl", 0, 0.0f, ""},        {"big", INT_MAX, 3.4028235e38f, "1e+300"},
        {"neg", INT_MIN, -3.4028235e38f, "-1e+300"}, {"nan", 0, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stack->readInt(c.name), c.asInt) << c.name;
        EXPECT_FLOAT_EQ(stack->readFloat(c.name), c.asFloat) << c.name;
        if (c.asText) {
            EXPECT_EQ(stack->readString(c.name), c.asText) << c.name;
        }
    }
    LuaStack::Table globals = stack->globals();
    EXPECT_TRUE(globals.flag("f0"));  // Lua truth: 0 is true
    EXPECT_FALSE(globals.flag("ff"));
    EXPECT_FALSE(globals.flag("missing"));
    stack->closeLuaState();
}

TEST_F(LuaStackTest, TablesAreReadRawAndOnlyAsTables)
{
    // Metamethods never run on reads: a looping __index would otherwise hang the reader.
    LuaStack* stack = run("setmetatable(_G, {__index = function() while true do end end})\n"
                          "rows = {{a = 1}, 5, {a = 3}}; setmetatable(rows[1], {__index = function() error('x') end})\n"
                          "text = 'abcdef'");
    {
        LuaStack::Table rows = stack->global("rows");
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows.length(), 3);
        EXPECT_EQ(rows.table(1).integer("a"), 1);
        EXPECT_EQ(rows.table(1).integer("missing"), 0);
        EXPECT_FALSE(rows.table(2));                      // a number is no table
        EXPECT_EQ(rows.table(2).integer("a"), 0);         // and reads as nothing
        EXPECT_EQ(rows.table(3).integer("a"), 3);
        EXPECT_FALSE(stack->global("text"));              // nor is a text (its length is not a row count)
        EXPECT_EQ(stack->global("text").length(), 0);
        EXPECT_FALSE(stack->global("nothing"));
    }
    EXPECT_EQ(stack->readInt("nothing"), 0);
    stack->closeLuaState();
}

TEST_F(LuaStackTest, HostileOrBrokenScriptsFailWithALogLine)
{
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"syntax error", "x = = 1", "test.lua"},
        {"run-time error", "error('boom')", "boom"},
        {"os", "os.execute('touch /tmp/x')", "os"},
        {"io", "local f = io.open('/etc/passwd')", "io"},
        {"dofile", "dofile('/etc/passwd')", "dofile"},
        {"loadstring", "loadstring('x = 1')()", "loadstring"},
        {"require", "require('os')", "require"},
        {"newproxy", "local p = newproxy(true)", "newproxy"},
        {"precompiled chunk", "\x1bLua\x51", "precompiled"},
        {"endless loop", "while true do end", "instruction limit"},
        {"loop that swallows its errors", "while true do pcall(function() while true do end end) end",
         "instruction limit"},
        {"endless loop in a coroutine", "local co = coroutine.wrap(function() while true do end end) co()",
         "instruction limit"},
        {"endless recursion", "local function f() return 1 + f() end f()", "stack overflow"},
        {"memory bomb", "local t = {} while true do t[#t + 1] = {} end", "memory"},
        {"doubling string", "local s = 'x' while true do s = s .. s end", "memory"},
        // Work done in C is bounded or charged to the budget, so no load runs for long.
        {"pattern search", "string.find(string.rep('a', 3000), string.rep('a-', 40) .. 'b')", "find"},
        {"pattern replace", "local s = ('x'):gsub('x', 'y')", "gsub"},
        {"print", "print('x')", "print"},
        {"maxn", "table.maxn({})", "maxn"},
        {"repeating nothing", "for i = 1, 1e9 do string.rep('', 2^31) end", "instruction limit"},
        {"repeating past memory", "string.rep('ab', 2^40)", "too large"},
        {"sorting again and again", "local t = {} for i = 1, 100000 do t[i] = i end while true do table.sort(t) end",
         "instruction limit"},
        {"joining again and again", "local t = {} for i = 1, 100000 do t[i] = '' end while true do table.concat(t) end",
         "instruction limit"},
        {"shifting a long list",
         "local t = {} for i = 1, 100000 do t[i] = i end while true do table.insert(t, 1, 0) table.remove(t, 1) end",
         "instruction limit"},
        {"making long texts", "local s = string.rep('x', 2^15) for i = 1, 1e9 do local c = s .. i end",
         "instruction limit"},
        {"collecting again and again", "pad = string.rep('x', 2^24) while true do collectgarbage() end",
         "instruction limit"},
    };
    for (const Case& c : cases) {
        m_Log.clear();
        LuaStack* stack = LuaStack::create();
        ASSERT_NE(stack, nullptr);
        EXPECT_FALSE(stack->executeString(c.text.c_str(), "test.lua")) << c.what;
        ASSERT_EQ(m_Log.size(), 1u) << c.what;
        EXPECT_NE(m_Log[0].find("test.lua"), std::string::npos) << m_Log[0];
        EXPECT_NE(m_Log[0].find(c.reason), std::string::npos) << c.what << ": " << m_Log[0];
        // The state stays readable after a failure.
        EXPECT_EQ(stack->readInt("x"), 0) << c.what;
        stack->closeLuaState();
    }
}

// Work the budget cannot see (joining the same long text again and again finds it
// interned: nothing is allocated, but each join copies and compares it) still ends
// once the run has had its CPU time. The clock here moves a second at each look.
TEST_F(LuaStackTest, ARunEndsWhenItsCpuTimeIsUsed)
{
    static double seconds = 0;
    seconds = 0;
    LuaStack::setClock([] { return seconds += 1.0; });
    LuaStack* stack = LuaStack::create();
    const bool ran =
        stack->executeString("local s = string.rep('x', 2^16) while true do local c = s .. 'y' end", "slow.lua");
    LuaStack::setClock(nullptr);
    EXPECT_FALSE(ran);
    EXPECT_EQ(logged("slow.lua: failed: time limit exceeded"), 1);
    EXPECT_LE(seconds, 2 * LuaStack::kCpuSecondsLimit);
    // A quick script is untouched by the limit under the real clock.
    EXPECT_TRUE(stack->executeString("y = 1", "quick.lua"));
    stack->closeLuaState();
}

TEST_F(LuaStackTest, DataLibrariesStayOpen)
{
    LuaStack* stack = run("a = math.floor(2.5) + #string.rep('a', 3); t = {3, 1, 2}; table.sort(t); b = t[1];"
                          "c = select('#', 1, 2); d = tostring(12) .. type(pairs)");
    EXPECT_EQ(stack->readInt("a"), 5);
    EXPECT_EQ(stack->readInt("b"), 1);
    EXPECT_EQ(stack->readInt("c"), 2);
    EXPECT_EQ(stack->readString("d"), "12function");
    stack->closeLuaState();
}

TEST_F(LuaStackTest, ScriptFilesMustExistAndHoldText)
{
    write("empty.lua", "");
    write("nul.lua", std::string("x = 4\0 garbage that is not Lua", 30));
    LuaStack* stack = LuaStack::create();
    EXPECT_FALSE(engine()->executeScriptFile(stack, "missing.lua"));
    EXPECT_EQ(logged("missing.lua: missing or empty"), 1);
    EXPECT_FALSE(engine()->executeScriptFile(stack, "empty.lua"));
    EXPECT_EQ(logged("empty.lua: missing or empty"), 1);
    // The text ends at its first zero byte.
    EXPECT_TRUE(engine()->executeScriptFile(stack, "nul.lua"));
    EXPECT_EQ(stack->readInt("x"), 4);
    stack->closeLuaState();
}

TEST_F(LuaStackTest, ReadingNumbersAsTextNeedsNoScriptMemory)
{
    // A script that keeps most of its memory cap and stops its collector: turning
    // 300,000 numbers into text must not allocate in its heap, where a failure outside
    // a protected call would end the process.
    LuaStack* stack = run("pads = {} for i = 1, 46 do pads[i] = string.rep(string.char(i), 2^20) end\n"
                          "nums = {} for i = 1, 300000 do nums[i] = i + 0.5 end\n"
                          "last = 1e15 + 0.5\n"
                          "collectgarbage() collectgarbage('setpause', 1000)");
    {
        LuaStack::Table nums = stack->global("nums");
        ASSERT_EQ(nums.length(), 300000);
        std::string text;
        for (int i = 1; i <= nums.length(); ++i)
            ASSERT_TRUE(nums.text(i, text));
        EXPECT_EQ(text, "300000.5");
    }
    EXPECT_EQ(stack->readString("last"), "1e+15");  // Lua's own number format
    stack->closeLuaState();
}

} // namespace
