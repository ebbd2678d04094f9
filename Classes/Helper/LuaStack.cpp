#include "Helper/LuaStack.h"

#include <time.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "Helper/SaturatingCast.h"
#include "platform/CCCommon.h"

using cc::CCLog;
using cc::CCLogRefusal;

namespace {

// Instructions between two calls of the count hook.
constexpr int kHookInterval = 1000;
// Head room for reading a script's values back once it has run; the reads allocate
// only short key strings, so a script that filled its cap cannot starve them.
constexpr size_t kReadReserve = 4u << 20;

} // namespace

struct LuaStack::Budget {
    size_t used = 0;
    size_t limit = kMemoryLimit;
    uint64_t instructionsLeft = kInstructionLimit;
    // Set while a script runs: the allocator and the library charge it, and the hook
    // checks the CPU time against the deadline.
    lua_State* running = nullptr;
    double cpuDeadline = 0;
    // Monotonic time before which the CPU time left cannot have been used up.
    double nextCpuLook = 0;
    uint64_t readsLeft = kReadLimit;
    size_t textLeft = kTextLimit;
    bool readLimitReached = false;
    std::string name;  // of the script, for the log
};

namespace {

double secondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double threadCpuSeconds() { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }
double monotonicSeconds() { return secondsOf(CLOCK_MONOTONIC); }

LuaStack::Clock g_cpuClock = threadCpuSeconds;
LuaStack::Clock g_wallClock = monotonicSeconds;

LuaStack::Budget* budgetOf(lua_State* state)
{
    void* ud = nullptr;
    lua_getallocf(state, &ud);
    return static_cast<LuaStack::Budget*>(ud);
}

// Counts reads and bytes of text copied out; false, with one log line, past the limits.
bool spendRead(lua_State* state, uint64_t reads, size_t textBytes)
{
    LuaStack::Budget* budget = budgetOf(state);
    if (budget->readLimitReached)
        return false;
    if (reads <= budget->readsLeft && textBytes <= budget->textLeft) {
        budget->readsLeft -= reads;
        budget->textLeft -= textBytes;
        return true;
    }
    budget->readLimitReached = true;
    CCLogRefusal(budget->name, "refused: reading it back exceeds the limits of what a script may hold");
    return false;
}

void countHook(lua_State* state, lua_Debug*);

// Work done in C costs instructions too. Past the budget the next instruction fails.
void charge(LuaStack::Budget* budget, uint64_t instructions)
{
    if (!budget->running)
        return;
    if (budget->instructionsLeft > instructions) {
        budget->instructionsLeft -= instructions;
        return;
    }
    budget->instructionsLeft = 0;
    lua_sethook(budget->running, countHook, LUA_MASKCOUNT, 1);
}

void* allocate(void* ud, void* ptr, size_t osize, size_t nsize)
{
    auto* budget = static_cast<LuaStack::Budget*>(ud);
    if (nsize > osize)
        charge(budget, (nsize - osize) / LuaStack::kBytesPerInstruction);
    if (nsize == 0) {
        std::free(ptr);
        budget->used -= osize;
        return nullptr;
    }
    if (nsize > osize && (budget->used > budget->limit || nsize - osize > budget->limit - budget->used))
        return nullptr;
    void* block = std::realloc(ptr, nsize);
    if (!block)
        return nullptr;
    budget->used = budget->used - osize + nsize;
    return block;
}

// Whether the run has used its CPU time. The thread's CPU clock is a system call, far
// dearer than the monotonic one; CPU time never runs ahead of monotonic time, so it is
// read only once the monotonic clock shows the CPU time left could be gone.
bool outOfTime(LuaStack::Budget* budget)
{
    const double now = g_wallClock();
    if (now < budget->nextCpuLook)
        return false;
    const double left = budget->cpuDeadline - g_cpuClock();
    if (left <= 0)
        return true;
    budget->nextCpuLook = now + left;
    return false;
}

void countHook(lua_State* state, lua_Debug*)
{
    LuaStack::Budget* budget = budgetOf(state);
    if (budget->instructionsLeft > static_cast<uint64_t>(kHookInterval) && !outOfTime(budget)) {
        budget->instructionsLeft -= kHookInterval;
        return;
    }
    const bool timeUp = budget->instructionsLeft > static_cast<uint64_t>(kHookInterval);
    budget->instructionsLeft = 0;
    // From now on every instruction fails, so a pcall inside the script cannot keep
    // it running.
    lua_sethook(state, countHook, LUA_MASKCOUNT, 1);
    luaL_error(state, timeUp ? "time limit exceeded" : "instruction limit exceeded");
}

// Charges the work a library function is about to do; raises the limit's error at
// once when the budget cannot pay for it.
void chargeCall(lua_State* state, double instructions)
{
    LuaStack::Budget* budget = budgetOf(state);
    if (instructions >= static_cast<double>(budget->instructionsLeft)) {
        charge(budget, budget->instructionsLeft);
        luaL_error(state, "instruction limit exceeded");
    }
    charge(budget, static_cast<uint64_t>(instructions));
}

// The library's own function, kept under a private key of the registry.
int callOriginal(lua_State* state, const char* key)
{
    const int arguments = lua_gettop(state);
    lua_getfield(state, LUA_REGISTRYINDEX, key);
    lua_insert(state, 1);
    lua_call(state, arguments, LUA_MULTRET);
    return lua_gettop(state);
}

// Elements a table function walks: the sequence, or the range asked for.
double tableLength(lua_State* state)
{
    return lua_type(state, 1) == LUA_TTABLE ? static_cast<double>(lua_objlen(state, 1)) : 0.0;
}

int boundedRep(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const lua_Number count = luaL_checknumber(state, 2);
    // Nothing to repeat (an empty text, a count below 1) is the empty text at once.
    if (length == 0 || !(count >= 1)) {
        lua_pushliteral(state, "");
        return 1;
    }
    if (count * static_cast<lua_Number>(length) > static_cast<lua_Number>(LuaStack::kMemoryLimit))
        return luaL_error(state, "string.rep result too large");
    const size_t times = static_cast<size_t>(count);
    chargeCall(state, static_cast<double>(times) / LuaStack::kBytesPerInstruction);
    // Built once in a scratch block of the script's own memory (charged, capped, and
    // collected), not by the library's repeated merging of ever longer parts.
    char* block = static_cast<char*>(lua_newuserdata(state, times * length));
    for (size_t i = 0; i < times; ++i)
        std::memcpy(block + i * length, text, length);
    lua_pushlstring(state, block, times * length);
    return 1;
}

int chargedSort(lua_State* state)
{
    const double n = tableLength(state);
    chargeCall(state, n > 1 ? n * std::log2(n) : 0.0);
    return callOriginal(state, "orvandel.table.sort");
}

int chargedInsert(lua_State* state)
{
    chargeCall(state, tableLength(state));
    return callOriginal(state, "orvandel.table.insert");
}

int chargedRemove(lua_State* state)
{
    chargeCall(state, tableLength(state));
    return callOriginal(state, "orvandel.table.remove");
}

int chargedConcat(lua_State* state)
{
    const double first = luaL_optnumber(state, 3, 1);
    const double last = luaL_optnumber(state, 4, tableLength(state));
    chargeCall(state, last >= first ? last - first + 1 : 0.0);
    return callOriginal(state, "orvandel.table.concat");
}

int chargedCollect(lua_State* state)
{
    chargeCall(state, static_cast<double>(budgetOf(state)->used / LuaStack::kBytesPerInstruction));
    return callOriginal(state, "orvandel.collectgarbage");
}

// Replaces library.name (or the global name) with a charging wrapper, the original kept
// in the registry.
void wrap(lua_State* state, const char* library, const char* name, lua_CFunction wrapper)
{
    const std::string key = std::string("orvandel.") + (library ? std::string(library) + "." : "") + name;
    if (library)
        lua_getfield(state, LUA_GLOBALSINDEX, library);
    else
        lua_pushvalue(state, LUA_GLOBALSINDEX);
    lua_getfield(state, -1, name);
    lua_setfield(state, LUA_REGISTRYINDEX, key.c_str());
    lua_pushcfunction(state, wrapper);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

void removeField(lua_State* state, const char* library, const char* name)
{
    lua_getfield(state, LUA_GLOBALSINDEX, library);
    lua_pushnil(state);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

int panic(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    const std::string& name = budgetOf(state)->name;
    CCLogRefusal(name.empty() ? "Lua state" : name, "unprotected error: %.200s", message ? message : "?");
    return 0;
}

// The libraries a data script may use: base without the functions that load code or
// files (or make userdata with finalisers), string, table and math.
int openDataLibraries(lua_State* state)
{
    const luaL_Reg libraries[] = {
        {"", luaopen_base}, {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math}};
    for (const luaL_Reg& library : libraries) {
        lua_pushcfunction(state, library.func);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }
    for (const char* name : {"dofile", "loadfile", "load", "loadstring", "newproxy", "print"}) {
        lua_pushnil(state);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
    // Pattern matching can take time exponential in the pattern, all in one call, and
    // maxn walks the whole table: data scripts use neither.
    for (const char* name : {"find", "match", "gmatch", "gsub"})
        removeField(state, LUA_STRLIBNAME, name);
    removeField(state, LUA_TABLIBNAME, "maxn");
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    lua_pushcfunction(state, boundedRep);
    lua_setfield(state, -2, "rep");
    lua_pop(state, 1);
    wrap(state, LUA_TABLIBNAME, "sort", chargedSort);
    wrap(state, LUA_TABLIBNAME, "insert", chargedInsert);
    wrap(state, LUA_TABLIBNAME, "remove", chargedRemove);
    wrap(state, LUA_TABLIBNAME, "concat", chargedConcat);
    wrap(state, nullptr, "collectgarbage", chargedCollect);
    return 0;
}

} // namespace

void LuaStack::setClock(Clock clock)
{
    g_cpuClock = clock ? clock : threadCpuSeconds;
    g_wallClock = clock ? clock : monotonicSeconds;
}

LuaStack* LuaStack::create()
{
    auto* stack = new LuaStack();
    if (!stack->open()) {
        delete stack;
        return nullptr;
    }
    stack->autorelease();
    return stack;
}

LuaStack::~LuaStack()
{
    closeLuaState();
    delete m_Budget;
}

bool LuaStack::open()
{
    m_Budget = new Budget();
    m_State = lua_newstate(allocate, m_Budget);
    if (!m_State) {
        CCLog("LuaStack: cannot open a Lua state");
        return false;
    }
    lua_atpanic(m_State, panic);
    if (lua_cpcall(m_State, openDataLibraries, nullptr) != 0) {
        CCLog("LuaStack: cannot open the Lua libraries");
        closeLuaState();
        return false;
    }
    return true;
}

bool LuaStack::executeString(const char* text, const char* name)
{
    if (!m_State || !text)
        return false;
    if (text[0] == LUA_SIGNATURE[0]) {
        CCLogRefusal(name, "refused: precompiled chunks are not data");
        return false;
    }
    const std::string chunkName = std::string("=") + name;
    m_Budget->instructionsLeft = kInstructionLimit;
    m_Budget->readsLeft = kReadLimit;
    m_Budget->textLeft = kTextLimit;
    m_Budget->readLimitReached = false;
    m_Budget->name = name;
    int status = luaL_loadbuffer(m_State, text, std::strlen(text), chunkName.c_str());
    if (status == 0) {
        m_Budget->running = m_State;
        m_Budget->cpuDeadline = g_cpuClock() + kCpuSecondsLimit;
        m_Budget->nextCpuLook = g_wallClock() + kCpuSecondsLimit;
        lua_sethook(m_State, countHook, LUA_MASKCOUNT, kHookInterval);
        status = lua_pcall(m_State, 0, LUA_MULTRET, 0);
        lua_sethook(m_State, nullptr, 0, 0);
        m_Budget->running = nullptr;
    }
    // The reads and the collection below must not fail for want of memory: outside a
    // protected call that would end the process.
    if (m_Budget->limit == kMemoryLimit)
        m_Budget->limit += kReadReserve;
    if (status != 0) {
        const char* message = lua_tostring(m_State, -1);
        CCLogRefusal(name, "failed: %.200s", message ? message : "(error object is not text)");
    }
    lua_settop(m_State, 0);
    lua_gc(m_State, LUA_GCCOLLECT, 0);
    return status == 0;
}

int LuaStack::readInt(const char* name)
{
    return globals().integer(name);
}

float LuaStack::readFloat(const char* name)
{
    return saturatingFloat(globals().number(name));
}

std::string LuaStack::readString(const char* name)
{
    std::string text;
    globals().text(name, text);
    return text;
}

bool LuaStack::readLimitReached() const
{
    return m_Budget && m_Budget->readLimitReached;
}

void LuaStack::closeLuaState()
{
    if (m_State) {
        lua_close(m_State);
        m_State = nullptr;
    }
}

LuaStack::Table LuaStack::globals()
{
    return Table(m_State, m_State ? LUA_GLOBALSINDEX : 0);
}

LuaStack::Table LuaStack::global(const char* name)
{
    return globals().table(name);
}

LuaStack::Table::Table(Table&& other) noexcept : m_State(other.m_State), m_Index(other.m_Index)
{
    other.m_Index = 0;
}

LuaStack::Table::~Table()
{
    if (m_Index > 0)
        lua_settop(m_State, m_Index - 1);
}

bool LuaStack::Table::readLimitReached() const
{
    return m_State && budgetOf(m_State)->readLimitReached;
}

int LuaStack::Table::length() const
{
    if (!m_Index || readLimitReached())
        return 0;
    const size_t length = lua_objlen(m_State, m_Index);
    return length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

LuaStack::Table LuaStack::Table::child() const
{
    if (lua_type(m_State, -1) == LUA_TTABLE)
        return Table(m_State, lua_gettop(m_State));
    lua_pop(m_State, 1);
    return Table(m_State, 0);
}

LuaStack::Table LuaStack::Table::table(const char* key) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return Table(m_State, 0);
    lua_pushstring(m_State, key);
    lua_rawget(m_State, m_Index);
    return child();
}

LuaStack::Table LuaStack::Table::table(int index) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return Table(m_State, 0);
    lua_rawgeti(m_State, m_Index, index);
    return child();
}

namespace {

// Pushes t[key] (raw) and calls read on it, popping it afterwards.
template <class Read>
auto readField(lua_State* state, int table, const char* key, Read read) -> decltype(read())
{
    lua_pushstring(state, key);
    lua_rawget(state, table);
    auto value = read();
    lua_pop(state, 1);
    return value;
}

template <class Read>
auto readElement(lua_State* state, int table, int index, Read read) -> decltype(read())
{
    lua_rawgeti(state, table, index);
    auto value = read();
    lua_pop(state, 1);
    return value;
}

bool topText(lua_State* state, std::string& out)
{
    const int type = lua_type(state, -1);
    if (type == LUA_TNUMBER) {
        // Formatted here as Lua would: lua_tolstring would make a new Lua string for
        // every number read, and a failed allocation outside a protected call ends the
        // process.
        char text[LUAI_MAXNUMBER2STR];
        std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, static_cast<double>(lua_tonumber(state, -1)));
        out = text;
        return true;
    }
    if (type != LUA_TSTRING)
        return false;
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    if (!spendRead(state, 0, length))
        return false;
    out.assign(text, length);
    return true;
}

} // namespace

double LuaStack::Table::number(const char* key) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return 0.0;
    return readField(m_State, m_Index, key, [this] { return static_cast<double>(lua_tonumber(m_State, -1)); });
}

double LuaStack::Table::number(int index) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return 0.0;
    return readElement(m_State, m_Index, index, [this] { return static_cast<double>(lua_tonumber(m_State, -1)); });
}

int LuaStack::Table::integer(const char* key) const
{
    return saturatingCast<int>(number(key));
}

int LuaStack::Table::integer(int index) const
{
    return saturatingCast<int>(number(index));
}

bool LuaStack::Table::flag(const char* key) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return false;
    return readField(m_State, m_Index, key, [this] { return lua_toboolean(m_State, -1) != 0; });
}

bool LuaStack::Table::isNil(const char* key) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return true;
    return readField(m_State, m_Index, key, [this] { return lua_isnil(m_State, -1) != 0; });
}

bool LuaStack::Table::text(const char* key, std::string& out) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return false;
    return readField(m_State, m_Index, key, [this, &out] { return topText(m_State, out); });
}

bool LuaStack::Table::text(int index, std::string& out) const
{
    if (!m_Index || !spendRead(m_State, 1, 0))
        return false;
    return readElement(m_State, m_Index, index, [this, &out] { return topText(m_State, out); });
}

bool LuaStack::Table::nextRow(int& step) const
{
    if (!m_Index)
        return false;
    const bool first = step++ == 0;
    if (!spendRead(m_State, 1, 0)) {
        if (!first)
            lua_pop(m_State, 1);  // the key of the last row
        return false;
    }
    if (first)
        lua_pushnil(m_State);
    while (lua_next(m_State, m_Index) != 0) {
        if (lua_type(m_State, -2) == LUA_TNUMBER && lua_type(m_State, -1) == LUA_TTABLE)
            return true;
        lua_pop(m_State, 1);
    }
    return false;
}

int LuaStack::Table::rowIndex() const
{
    return lua_gettop(m_State);
}

double LuaStack::Table::lastKey() const
{
    return lua_tonumber(m_State, -2);
}
