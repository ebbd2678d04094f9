#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

struct lua_State;

// One Lua 5.1 state for one data script: opened by create(), fed one script, read
// back, closed by closeLuaState(). Data scripts are data: only the base library
// (without the functions that load code or files, and without print), string (without
// the pattern functions, whose work has no bound), table (without maxn) and math are
// open. A run is bounded by an instruction budget, which the library functions and the
// allocator charge for the work they do in C, by a memory cap and by a limit on the
// CPU time it takes; every read is raw (no metamethod runs) and type-checked, so no
// script can reach the process or hang it.
// Reading back is bounded too: a script may name one text or table many times, and
// what is read is copied once per reference.
class LuaStack : public cc::CCObject {
public:
    // Limits of one script run.
    static constexpr uint64_t kInstructionLimit = 20000000;
    static constexpr size_t kMemoryLimit = 64u << 20;
    // Bytes of memory, or of text walked in C, that cost one instruction.
    static constexpr size_t kBytesPerInstruction = 16;
    // A run stops once it has used this much CPU time, whatever it was doing.
    static constexpr double kCpuSecondsLimit = 20.0;

    // The clocks of that limit are the calling thread's CPU time and, to read that
    // seldom, the monotonic clock. A test gives one clock for both; null restores them.
    using Clock = double (*)();
    static void setClock(Clock clock);
    // Limits of reading one run back: values read, and bytes of text copied out.
    static constexpr uint64_t kReadLimit = 4000000;
    static constexpr size_t kTextLimit = 64u << 20;

    // Autoreleased; null when the state cannot be opened.
    static LuaStack* create();
    ~LuaStack() override;

    // Compiles and runs the text (up to its first zero byte) as the chunk `name`
    // names in error messages. False, with a log line, when it does not compile,
    // raises an error, is a precompiled chunk, or exceeds a limit.
    bool executeString(const char* text, const char* name = "string");

    // Globals: missing or unconvertible values read as 0 or empty text.
    int readInt(const char* name);
    float readFloat(const char* name);
    std::string readString(const char* name);

    // Closes the state; reads afterwards are not allowed. The handle is kept.
    void closeLuaState();

    // Whether reading back ran past its limits (logged once); every later read gives
    // nothing, so what was read is incomplete.
    bool readLimitReached() const;

    // A table on the Lua stack, popped when the object dies. Objects must die in the
    // reverse order of their making (scope them). A lookup that finds no table gives
    // an invalid object, on which every read gives 0, false or nothing.
    class Table {
    public:
        Table(Table&& other) noexcept;
        Table& operator=(Table&&) = delete;
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;
        ~Table();

        explicit operator bool() const { return m_Index != 0; }
        // The sequence length; 0 when not a table or past the read limits.
        int length() const;
        // Whether reading back ran past its limits.
        bool readLimitReached() const;

        Table table(const char* key) const;
        Table table(int index) const;

        // Whole numbers are truncated toward zero and saturate at the type's range;
        // numeric text is converted. Missing or other kinds give 0.
        int integer(const char* key) const;
        int integer(int index) const;
        double number(const char* key) const;
        double number(int index) const;
        // Lua truth: everything but nil and false.
        bool flag(const char* key) const;
        // True, with the text, when the value is text or a number (in its text form).
        bool text(const char* key, std::string& out) const;
        bool text(int index, std::string& out) const;
        bool isNil(const char* key) const;
        // Calls visit(key, row) for every entry whose key is a number and whose value
        // is a table, in the table's own order.
        template <class Visit>
        void forEachRow(Visit visit) const
        {
            for (int key = 0; nextRow(key);) {
                Table row(m_State, rowIndex());
                visit(lastKey(), row);
            }
        }

    private:
        friend class LuaStack;
        Table(lua_State* state, int index) : m_State(state), m_Index(index) {}
        // Pushes the value under the key (or index) and keeps it when it is a table.
        Table child() const;
        // Iteration over the entries (lua_next); the key stays on the stack between
        // steps, the row above it. `step` is 0 before the first entry.
        bool nextRow(int& step) const;
        int rowIndex() const;
        double lastKey() const;

        lua_State* m_State;
        int m_Index;  // absolute stack index, the globals pseudo-index, or 0
    };

    // The table of globals, and the global table `name`.
    Table globals();
    Table global(const char* name);

    // Memory and instruction budget of the state (opaque).
    struct Budget;

private:
    LuaStack() = default;
    bool open();

    lua_State* m_State = nullptr;
    Budget* m_Budget = nullptr;
};
