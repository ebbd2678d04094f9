#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The records of the five binary design tables (.obj). On disk a table is a 16-byte
// header (magic, reserved, record count N, block length L; little-endian) and N packed
// records that each begin with their 32-bit id; texts are fixed fields that end at
// their first zero byte, if any.

// A hero or enemy model ("NpcBase.obj", 323 bytes a record).
struct NpcBase {
    static constexpr size_t kSize = 323;
    static NpcBase decode(const unsigned char* bytes);

    uint32_t id;
    char name[33 + 1];
    uint8_t defaultQuality;
    uint8_t profession;  // 6: an experience hero
    uint32_t skillId;
    uint32_t secondSkillId;
    uint32_t textureId;
    char description[256 + 1];
    uint32_t dataModelId;
    uint32_t exclusiveWeapon;  // equipment model ids, 0 for none
    uint32_t exclusiveArmour;
    uint32_t exclusiveOrnament;
};

// The value curve of a model ("DataModel.obj", 28 bytes).
struct DataModel {
    static constexpr size_t kSize = 28;
    static DataModel decode(const unsigned char* bytes);

    uint32_t id;
    uint32_t health;  // at level 1
    uint32_t attack;
    uint32_t defence;
    uint32_t healthGrowth;  // per level, in hundredths
    uint32_t attackGrowth;
    uint32_t defenceGrowth;
};

// Experience a hero of a level needs for the next ("Levelup.obj", 8 bytes).
struct LevelUp {
    static constexpr size_t kSize = 8;
    static LevelUp decode(const unsigned char* bytes);

    uint32_t id;  // the hero level
    uint32_t experience;
};

// Experience the account needs at a level ("PlayerLevelup.obj", 12 bytes).
struct PlayerLevelUp {
    static constexpr size_t kSize = 12;
    static PlayerLevelUp decode(const unsigned char* bytes);

    uint32_t id;  // the player level
    uint32_t experience;
    uint32_t unused;
};

// An equipment model ("EquipBase.obj", 311 bytes).
struct EquipBase {
    static constexpr size_t kSize = 311;
    static EquipBase decode(const unsigned char* bytes);

    uint32_t id;
    char name[33 + 1];
    int8_t type;  // 1 weapon, 2 armour, 3 ornament
    int8_t quality;
    uint32_t value;   // at level 1
    uint32_t growth;  // per level, in hundredths
    uint32_t order;   // last key of the equipment order
    uint32_t extra;
    char description[256 + 1];
};

// One table in memory: the records in file order and an index by id (a later record
// with the same id wins).
template <class T>
class Table {
public:
    // Tables larger than this are refused.
    static constexpr uint64_t kMaxBlockBytes = 64u << 20;

    virtual ~Table() {}

    // Reads the file at the full path; false (table unchanged) when it is missing,
    // empty, truncated or inconsistent.
    virtual bool load(const char* path);
    // The same from bytes; `name` only names the table in the refusal's log line.
    bool loadFromBytes(const unsigned char* data, size_t size, const char* name);

    const T* getDataByID(unsigned long long key) const;

    // The records in ascending id order, one per id.
    template <class Visit>
    void forEachByID(Visit visit) const
    {
        for (const auto& entry : m_RecordMap)
            visit(m_Records[entry.second]);
    }

    std::vector<T> m_Records;
    std::vector<std::pair<unsigned long long, uint32_t>> m_RecordMap;  // sorted by id
    uint32_t m_Count = 0;

private:
    // The records of earlier loads, kept for the life of the table.
    std::vector<std::vector<T>> m_Retired;
};

class TableDataModel : public Table<DataModel> {};

// The five design tables, loaded once at start-up and read by id afterwards.
class ObjParseEngine {
public:
    virtual ~ObjParseEngine() {}

    // Each resolves the file name through the resource search paths.
    bool loadNpcBase(const char* name);
    bool loadDataModel(const char* name);
    bool loadLevelUp(const char* name);
    bool loadPlayerLevelUp(const char* name);
    bool loadEquipBase(const char* name);

    const NpcBase* getNpcBaseByID(const unsigned long long& id) const;
    const EquipBase* getEquipBaseByID(const unsigned long long& id) const;
    const PlayerLevelUp* getPlayerLevelUpByID(const unsigned long long& level) const;
    const DataModel* getDataModelByID(unsigned int id) const;
    // 0 when the level has no record.
    unsigned int getExperienceByLevel(unsigned int level) const;
    // The hero models for which the equipment is exclusive; null for none.
    const std::set<unsigned int>* getEquipSpecialHeroIDs(unsigned int equipModelId) const;

    Table<NpcBase> m_NpcBaseTable;
    TableDataModel m_DataModelTable;
    Table<LevelUp> m_LevelUpTable;
    Table<PlayerLevelUp> m_PlayerLevelUpTable;
    Table<EquipBase> m_EquipBaseTable;
    std::map<unsigned int, std::set<unsigned int>> m_EquipSpecialHeroes;

private:
    void buildEquipSpecialHeroes();
};

extern template class Table<NpcBase>;
extern template class Table<DataModel>;
extern template class Table<LevelUp>;
extern template class Table<PlayerLevelUp>;
extern template class Table<EquipBase>;
