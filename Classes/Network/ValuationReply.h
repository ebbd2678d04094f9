#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The sale page's valuation reply, {"equipments": [{"uid": U, "price": {"amount": A}}, ...]},
// read straight from its text into plain records. It is the one reply of thousands of
// entries the page waits for: jsoncpp would build three maps an entry (3,000 items: about
// 3 ms) only for them to be read once, and simdjson, tried in its place, took six times as
// long as this reader over the 3,000 entries (see bench/README.md). Every other reply stays
// with jsoncpp.
struct EquipmentPrice {
    uint64_t uid = 0;
    int amount = 0;
};

// Reads the whole text, strict JSON (no comments) within the parser's bounds (nesting,
// values, string length), before anything is kept. Refused, false with why and out empty:
// text that is not one JSON object; "equipments" of another kind than a list (a missing or
// null one is empty) or of more than ReplyCaps::kItems entries; an entry that is not an
// object; a "uid" or a "price" (an object) or its "amount" missing or of another kind; a
// "uid" that no item can have (negative, past 64 bits). An amount that is negative or past
// an int is no price: that entry is left out. Reals are truncated, a number being as large
// as written whatever a double holds ("1" and 400 zeros then "e-1" is past 64 bits, "0." and
// 400 zeros then "1" is 0); where a key comes twice, the last one holds.
bool readValuationReply(std::string_view text, std::vector<EquipmentPrice>& out, std::string& why);
