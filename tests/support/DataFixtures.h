/*
 * Builds byte images of packed little-endian design tables for tests. Each record type writes its
 * fields at fixed offsets into a zero-filled string of its exact size, using putLE32 for 32-bit
 * fields and putText for text. recordBytes turns a list of records into strings, and objTable
 * joins them behind the 16-byte header. The recordSize given to objTable must match the records'
 * length for the default count to be right.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writers of the game's binary design tables (.obj): a 16-byte little-endian header
// (magic, reserved, record count, block length) and packed records.
namespace datafixtures {

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01. The four bytes from offset must
// already exist in out.
inline void putLE32(std::string& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A text field of `size` bytes: the text, cut or padded with zeros (a text of exactly
// `size` bytes has no terminating zero).
inline void putText(std::string& out, size_t offset, const std::string& text, size_t size)
{
    // Only the text is copied. The padding zeros come from the caller's zero-filled string, so the
    // field must not already hold other bytes.
    std::memcpy(&out[offset], text.data(), std::min(text.size(), size));
}

// The header, then the records; count and length default to what the records say.
inline std::string objTable(const std::vector<std::string>& records, size_t recordSize, int64_t count = -1,
                            int64_t length = -1)
{
    std::string block;
    for (const std::string& record : records)
        block += record;
    std::string out(16, '\0');
    putLE32(out, 0, 0x4f424a31);  // any magic loads
    // The default count is block size over recordSize, rounded down: three 323-byte records give
    // 969 / 323 = 3. A count or length of zero or more replaces the derived value, so a header can
    // disagree with its block.
    putLE32(out, 8, static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(block.size() / recordSize) : count));
    putLE32(out, 12, static_cast<uint32_t>(length < 0 ? static_cast<int64_t>(block.size()) : length));
    return out + block;
}

struct NpcBaseRecord {
    uint32_t id = 0;
    std::string name;
    uint8_t quality = 1;
    uint8_t profession = 1;
    uint32_t skill = 0;
    uint32_t secondSkill = 0;
    uint32_t texture = 0;
    std::string description;
    uint32_t dataModel = 0;
    uint32_t weapon = 0;
    uint32_t armour = 0;
    uint32_t ornament = 0;

    std::string bytes() const
    {
        // 323 unaligned bytes: id at 0, name from 4 to 36, quality at 37, profession at 38, three
        // 32-bit fields from 39, description from 51 to 306, then four 32-bit fields ending at
        // byte 322.
        std::string r(323, '\0');
        putLE32(r, 0, id);
        putText(r, 4, name, 33);
        r[37] = static_cast<char>(quality);
        r[38] = static_cast<char>(profession);
        putLE32(r, 39, skill);
        putLE32(r, 43, secondSkill);
        putLE32(r, 47, texture);
        putText(r, 51, description, 256);
        putLE32(r, 307, dataModel);
        putLE32(r, 311, weapon);
        putLE32(r, 315, armour);
        putLE32(r, 319, ornament);
        return r;
    }
};

inline std::string dataModelRecord(uint32_t id, uint32_t health, uint32_t attack, uint32_t defence,
                                   uint32_t healthGrowth = 0, uint32_t attackGrowth = 0, uint32_t defenceGrowth = 0)
{
    std::string r(28, '\0');
    // Seven 32-bit fields with field i at byte 4*i, 28 bytes in all. The three growth values
    // default to zero.
    const uint32_t fields[] = {id, health, attack, defence, healthGrowth, attackGrowth, defenceGrowth};
    for (int i = 0; i < 7; ++i)
        putLE32(r, 4 * i, fields[i]);
    return r;
}

inline std::string levelUpRecord(uint32_t level, uint32_t experience)
{
    std::string r(8, '\0');
    putLE32(r, 0, level);
    putLE32(r, 4, experience);
    return r;
}

inline std::string playerLevelUpRecord(uint32_t level, uint32_t experience, uint32_t extra = 0)
{
    std::string r(12, '\0');
    putLE32(r, 0, level);
    putLE32(r, 4, experience);
    putLE32(r, 8, extra);
    return r;
}

struct EquipBaseRecord {
    uint32_t id = 0;
    std::string name;
    int8_t type = 1;
    int8_t quality = 1;
    uint32_t value = 0;
    uint32_t growth = 0;
    uint32_t order = 0;
    uint32_t extra = 0;
    std::string description;

    std::string bytes() const
    {
        // 311 bytes: id, a 33-byte name, the signed type and quality bytes at 37 and 38, four
        // 32-bit fields from 39, and a 256-byte description at 55.
        std::string r(311, '\0');
        putLE32(r, 0, id);
        putText(r, 4, name, 33);
        r[37] = static_cast<char>(type);
        r[38] = static_cast<char>(quality);
        putLE32(r, 39, value);
        putLE32(r, 43, growth);
        putLE32(r, 47, order);
        putLE32(r, 51, extra);
        putText(r, 55, description, 256);
        return r;
    }
};

// Record needs a const bytes() that returns its packed form, as both record structs here provide.
template <class Record>
std::vector<std::string> recordBytes(const std::vector<Record>& records)
{
    std::vector<std::string> out;
    for (const Record& record : records)
        out.push_back(record.bytes());
    return out;
}

} // namespace datafixtures
