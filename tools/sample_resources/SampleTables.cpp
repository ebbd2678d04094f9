/*
 * Writes the game's binary tables and tile maps from the sample content. Each table record is
 * built as a zero-filled, fixed-size byte string: putLE32 puts integers into it little-endian, and
 * putText puts text into it with truncation. table() then puts a 16-byte header in front of the
 * records. writeTables collects unit, data-model, level and equipment records into five .obj
 * files. writeMaps builds each map's ground and wall layers and writes them as TMX, with the tile
 * data zlib-compressed and base64-encoded. Names of files that could not be written go into the
 * caller's list.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "SampleFormats.h"
#include "SampleCampaign.h"
#include "SampleEquipment.h"
#include "SampleGrowth.h"
#include "SampleData.h"

namespace sampledata {

namespace {

// Writes the four bytes lowest first over bytes that already exist, so the caller must size the
// string so that offset + 4 fits. For example, 0x01020304 becomes 04 03 02 01.
void putLE32(std::string& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Copies at most size - 1 bytes, so the field's last byte keeps the zero the record was filled
// with. Longer text is cut short.
void putText(std::string& out, size_t offset, const std::string& text, size_t size)
{
    std::memcpy(&out[offset], text.data(), std::min(text.size(), size - 1));
}

// The 16-byte header (magic, reserved, record count, block length), then the records.
std::string table(const std::vector<std::string>& records)
{
    std::string block;
    for (const std::string& record : records)
        block += record;
    // Bytes 4 to 7 stay zero as the reserved field.
    std::string out(16, '\0');
    std::memcpy(&out[0], "QOBJ", 4);
    // For example, two 28-byte records give a count of 2 at byte 8 and a block length of 56 at
    // byte 12.
    putLE32(out, 8, static_cast<uint32_t>(records.size()));
    putLE32(out, 12, static_cast<uint32_t>(block.size()));
    return out + block;
}

std::string npcBase(const sample::UnitModel& model)
{
    // Layout of the 323 bytes: id at 0, a 33-byte name at 4, quality and profession bytes at 37
    // and 38, skill at 39, zero at 43, texture at 47, a 256-byte description at 51, data model at
    // 307, and three equipment ids at 311, 315 and 319.
    std::string r(323, '\0');
    putLE32(r, 0, model.id);
    putText(r, 4, model.name, 33);
    r[37] = static_cast<char>(model.quality);
    r[38] = static_cast<char>(model.profession);
    putLE32(r, 39, model.skill);
    putLE32(r, 43, 0);
    putLE32(r, 47, model.texture);
    putText(r, 51, model.description, 256);
    putLE32(r, 307, model.dataModel);
    // The items exclusive to the hero, by slot (weapon, armour, ornament).
    for (int type = sample::kWeapon; type <= sample::kOrnament; ++type)
        putLE32(r, 311 + 4 * size_t(type - 1), sample::exclusiveEquipment(model.id, type));
    return r;
}

// A model's values at level 1 and their growth a level, in hundredths.
std::string dataModel(const sample::UnitModel& model)
{
    // Seven 32-bit fields, 28 bytes in all: the data model id, the three base values, then the
    // three growth values, each cast to unsigned.
    const sample::UnitValues base = sample::unitBaseValues(model), growth = sample::unitGrowth(model);
    const uint32_t fields[7] = {model.dataModel,
                                static_cast<uint32_t>(base.health),
                                static_cast<uint32_t>(base.attack),
                                static_cast<uint32_t>(base.defence),
                                static_cast<uint32_t>(growth.health),
                                static_cast<uint32_t>(growth.attack),
                                static_cast<uint32_t>(growth.defence)};
    std::string r(28, '\0');
    for (int i = 0; i < 7; ++i)
        putLE32(r, 4 * i, fields[i]);
    return r;
}

// The id and value fill the first eight bytes. A larger size leaves the remaining bytes zero, as
// in the 12-byte player level records.
std::string pair(uint32_t id, uint32_t value, size_t size = 8)
{
    std::string r(size, '\0');
    putLE32(r, 0, id);
    putLE32(r, 4, value);
    return r;
}

std::string equipBase(const sample::EquipmentModel& e)
{
    // Layout of the 311 bytes: id, a 33-byte name at 4, type and quality bytes at 37 and 38, value
    // at 39, growth at 43, the id again at 47, bytes 51 to 54 left zero, and a 256-byte
    // description at 55.
    std::string r(311, '\0');
    putLE32(r, 0, e.id);
    putText(r, 4, e.name, 33);
    r[37] = static_cast<char>(e.type);
    r[38] = static_cast<char>(e.quality);
    putLE32(r, 39, e.value);
    putLE32(r, 43, e.growth);
    putLE32(r, 47, e.id);
    putText(r, 55, e.description, 256);
    return r;
}

} // namespace

void writeTables(const std::string& root, std::vector<std::string>& failures)
{
    std::vector<std::string> npcs, models;
    std::set<unsigned> modelIds;
    for (const std::vector<sample::UnitModel>* list : {&sample::heroModels(), &sample::enemyModels()})
        for (const sample::UnitModel& model : *list) {
            npcs.push_back(npcBase(model));
            // A data model shared by several units is written only once, from the first unit
            // (heroes before enemies) that names it. Every unit still gets its own NpcBase record.
            if (modelIds.insert(model.dataModel).second)
                models.push_back(dataModel(model));
        }
    std::vector<std::string> heroLevels, playerLevels;
    // Hero levels run from 1 through the cap, one 8-byte record each.
    for (int level = 1; level <= sample::kHeroLevelCap; ++level)
        heroLevels.push_back(pair(static_cast<uint32_t>(level), static_cast<uint32_t>(sample::heroLevelExperience(level))));
    const std::vector<int>& experience = sample::playerLevelExperience();
    // Entry i of the experience list becomes level i + 1.
    for (size_t i = 0; i < experience.size(); ++i)
        playerLevels.push_back(pair(static_cast<uint32_t>(i + 1), static_cast<uint32_t>(experience[i]), 12));
    std::vector<std::string> equipment;
    for (const sample::EquipmentModel& e : sample::equipmentModels())
        equipment.push_back(equipBase(e));
    const std::pair<const char*, std::string> tables[] = {
        {"NpcBase.obj", table(npcs)},        {"DataModel.obj", table(models)}, {"Levelup.obj", table(heroLevels)},
        {"PlayerLevelup.obj", table(playerLevels)}, {"EquipBase.obj", table(equipment)},
    };
    // A failed file is recorded and the remaining tables are still written.
    for (const auto& t : tables)
        if (!sampleformats::writeFile(root, t.first, t.second))
            failures.push_back(t.first);
}

void writeMaps(const std::string& root, std::vector<std::string>& failures)
{
    // Every map has the same column count; only the row count varies per map.
    const int columns = sample::kMapColumns, size = sample::kTileSize;
    for (const sample::MapLayout& map : sample::maps()) {
        const int rows = map.rows;
        // Tile ids: 1 grass, 2 flowers, 3 path, 4 stone, 5 reeds, 6 water (the picture's order).
        std::vector<uint32_t> ground(size_t(columns) * rows), walls(ground.size(), 0);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const size_t i = size_t(row) * columns + column;
                // Walls cover the top kTopWallRows rows, the bottom row and both side columns.
                const bool edge = row < sample::kTopWallRows || column == 0 || row == rows - 1 || column == columns - 1;
                // A fixed mix of row, column and map id, so the scatter is the same on every run.
                // For example, row 0, column 0 on map 1 gives 37 % 11 = 4, which is plain grass.
                const uint32_t h = static_cast<uint32_t>(row * 131 + column * 71 + map.id * 37) % 11;
                // The start column is path from top to bottom. Otherwise h of 0 gives flowers, h
                // of 1 gives reeds on odd-numbered maps only, and any other value gives grass.
                ground[i] = column == map.startColumn ? 3 : h == 0 ? 2 : h == 1 && map.id % 2 ? 5 : 1;
                if (edge)
                    walls[i] = 4;
            }
        // Inner walls are (column, row) pairs, indexed row-major like the layers.
        for (const auto& wall : map.innerWalls)
            walls[size_t(wall.second) * columns + wall.first] = 4;
        // Each gid becomes four little-endian bytes, and the whole layer is compressed and then
        // encoded to match the data element's declared encoding and compression.
        const auto data = [](const std::vector<uint32_t>& gids) {
            std::string bytes;
            for (uint32_t gid : gids)
                for (int i = 0; i < 4; ++i)
                    bytes += char((gid >> (8 * i)) & 0xff);
            return sampleformats::base64(sampleformats::zlibBytes(bytes));
        };
        const auto layer = [&](const char* name, const std::vector<uint32_t>& gids, int zorder) {
            return std::string("  <layer name=\"") + name + "\" width=\"" + std::to_string(columns) + "\" height=\"" +
                   std::to_string(rows) + "\"" +
                   ">\n   <properties>\n    <property name=\"zorder\" value=\"" + std::to_string(zorder) +
                   "\"/>\n   </properties>\n   <data encoding=\"base64\" compression=\"zlib\">" + data(gids) +
                   "</data>\n  </layer>\n";
        };
        std::string tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\"";
        tmx += " width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) + "\" tilewidth=\"" +
               std::to_string(size) + "\" tileheight=\"" + std::to_string(size) + "\">\n";
        // The tileset image is six tiles wide, one per tile id. With firstgid 1, id 1 is the first
        // picture and 0 in the walls layer means no tile.
        tmx += " <tileset firstgid=\"1\" name=\"field\" tilewidth=\"" + std::to_string(size) + "\" tileheight=\"" +
               std::to_string(size) + "\">\n  <image source=\"QUV_Tiles_Field.png\" width=\"" +
               std::to_string(size * 6) + "\" height=\"" + std::to_string(size) + "\"/>\n </tileset>\n";
        tmx += layer("ground", ground, 0);
        tmx += layer("walls", walls, 0);
        // Written visible: a hidden layer is not loaded at all; the battle hides it.
        tmx += layer("stop", walls, 0);
        // The born point is the start tile's centre in pixels. For example, with 64-pixel tiles,
        // column 7 gives x = 7 * 64 + 32 = 480.
        tmx += " <objectgroup name=\"PlayerStart\">\n  <object name=\"BornPoint\" x=\"" +
               std::to_string(map.startColumn * size + size / 2) + "\" y=\"" +
               std::to_string(map.startRow * size + size / 2) + "\"/>\n </objectgroup>\n</map>\n";
        const std::string name = "map_" + std::to_string(map.id) + ".tmx";
        if (!sampleformats::writeFile(root, name, tmx))
            failures.push_back(name);
    }
}

} // namespace sampledata
