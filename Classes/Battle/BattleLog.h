#pragma once

// The battle's per-hit and per-frame log lines. A long battle would write thousands of
// them, so they go to the log only while the detail switch is on; it is off by default.
class BattleLog {
public:
    static void setDetailEnabled(bool enabled);
    static bool isDetailEnabled();
    // Writes the line through CCLog when the switch is on. The format must be a literal.
    static void detail(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
