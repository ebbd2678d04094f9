/*
 * Decodes the five binary design tables into fixed records and indexes each table by id.
 * Table<T>::load reads the whole file and passes the bytes to loadFromBytes. That method checks
 * the header against the file size and a size limit, decodes each record with T::decode, and
 * builds the sorted, deduplicated id index that getDataByID searches. ObjParseEngine resolves each
 * file name and loads its table; after the hero table it also rebuilds the map from exclusive
 * equipment to heroes. A failed load leaves the earlier table and map in place.
 */
#include "Data/ObjParseEngine.h"

#include <cstring>

#include "Data/ResourceManage.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace {

// Builds the value byte by byte, so the result depends on neither the host's byte order nor the
// pointer's alignment.
uint32_t le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A fixed text field: its bytes up to the first zero, always terminated.
template <size_t N>
void text(char (&out)[N], const unsigned char* p)
{
    // Copies the whole field of N - 1 bytes (for a name, N = 34 gives the 33 bytes at offsets 4 to
    // 36); a field with no zero byte still ends at out[N - 1].
    std::memcpy(out, p, N - 1);
    out[N - 1] = '\0';
}

// Magic, reserved word, count and block length, 4 bytes each; the magic and the reserved word are
// never checked.
constexpr size_t kHeaderSize = 16;

} // namespace

// Offsets: id 0, name 4 to 36, quality 37, profession 38, three 32-bit ids from 39, description 51
// to 306, and four 32-bit ids from 307 to 322, which makes the 323 bytes of kSize.
NpcBase NpcBase::decode(const unsigned char* p)
{
    NpcBase r;
    r.id = le32(p);
    text(r.name, p + 4);
    r.defaultQuality = p[37];
    r.profession = p[38];
    r.skillId = le32(p + 39);
    r.secondSkillId = le32(p + 43);
    r.textureId = le32(p + 47);
    text(r.description, p + 51);
    r.dataModelId = le32(p + 307);
    r.exclusiveWeapon = le32(p + 311);
    r.exclusiveArmour = le32(p + 315);
    r.exclusiveOrnament = le32(p + 319);
    return r;
}

DataModel DataModel::decode(const unsigned char* p)
{
    return DataModel{le32(p), le32(p + 4), le32(p + 8), le32(p + 12), le32(p + 16), le32(p + 20), le32(p + 24)};
}

LevelUp LevelUp::decode(const unsigned char* p)
{
    return LevelUp{le32(p), le32(p + 4)};
}

PlayerLevelUp PlayerLevelUp::decode(const unsigned char* p)
{
    return PlayerLevelUp{le32(p), le32(p + 4), le32(p + 8)};
}

// Laid out like NpcBase up to offset 38; the four 32-bit values start at 39 and the description
// fills 55 to 310, ending at the 311 bytes of kSize.
EquipBase EquipBase::decode(const unsigned char* p)
{
    EquipBase r;
    r.id = le32(p);
    text(r.name, p + 4);
    r.type = static_cast<int8_t>(p[37]);
    r.quality = static_cast<int8_t>(p[38]);
    r.value = le32(p + 39);
    r.growth = le32(p + 43);
    r.order = le32(p + 47);
    r.extra = le32(p + 51);
    text(r.description, p + 55);
    return r;
}

template <class T>
bool Table<T>::load(const char* path)
{
    unsigned long size = 0;
    // The caller owns the returned buffer, and it is freed below whether or not decoding succeeds;
    // a missing file gives null or size 0 and is refused without a log line.
    unsigned char* data = cc::CCFileUtils::sharedFileUtils()->getFileData(path, "r", &size);
    const bool loaded = data && size > 0 && loadFromBytes(data, size, path);
    delete[] data;
    return loaded;
}

template <class T>
bool Table<T>::loadFromBytes(const unsigned char* data, size_t size, const char* name)
{
    if (!data || size == 0)
        return false;
    if (size < kHeaderSize) {
        cc::CCLogRefusal(name, "refused: %zu bytes, shorter than the header", size);
        return false;
    }
    const uint64_t count = le32(data + 8);
    const uint64_t length = le32(data + 12);
    const uint64_t blockBytes = count * T::kSize;  // cannot overflow: both below 2^32
    // Here size is at least kHeaderSize, so the subtraction cannot wrap; the block must fit in the
    // bytes after the header.
    if (length > size - kHeaderSize) {
        cc::CCLogRefusal(name, "refused: block of %llu bytes, file holds %zu", static_cast<unsigned long long>(length),
                         size - kHeaderSize);
        return false;
    }
    // A block shorter than count records is accepted and the rest stay zero, but a longer one is
    // refused. For LevelUp (8 bytes) with count 3, length 20 passes and length 28 is refused.
    if (length > blockBytes) {
        cc::CCLogRefusal(name, "refused: block of %llu bytes for %llu records", static_cast<unsigned long long>(length),
                         static_cast<unsigned long long>(count));
        return false;
    }
    // This check runs before the vector below is allocated, so the header's count alone cannot
    // demand more records than the limit allows.
    if (blockBytes > kMaxBlockBytes) {
        cc::CCLogRefusal(name, "refused: %llu records exceed the table size limit",
                         static_cast<unsigned long long>(count));
        return false;
    }

    // Records the block does not cover stay zero.
    std::vector<T> records(static_cast<size_t>(count), T());
    const unsigned char* block = data + kHeaderSize;
    const size_t whole = static_cast<size_t>(length / T::kSize);
    for (size_t i = 0; i < whole; ++i)
        records[i] = T::decode(block + i * T::kSize);
    // A trailing partial record is decoded from a zeroed copy, so decode never reads past the
    // block. For LevelUp with count 3 and length 20, whole is 2 and tail is 4, so record 2 gets
    // its id and experience 0.
    if (const size_t tail = static_cast<size_t>(length % T::kSize)) {
        unsigned char partial[T::kSize] = {};
        std::memcpy(partial, block + whole * T::kSize, tail);
        records[whole] = T::decode(partial);
    }

    // Only records with bytes from the block are indexed one by one: the zero-filled
    // rest all carry id 0, and the last of them is the one kept under it. So the index
    // grows with the file, not with the count its header claims.
    const size_t covered = whole + (length % T::kSize != 0 ? 1 : 0);
    std::vector<std::pair<unsigned long long, uint32_t>> index;
    index.reserve(covered + 1);
    for (size_t i = 0; i < covered; ++i)
        index.emplace_back(records[i].id, static_cast<uint32_t>(i));
    // For LevelUp with count 5 and length 16, covered is 2, and the single entry (0, 4) stands for
    // records 2 to 4.
    if (covered < records.size())
        index.emplace_back(0, static_cast<uint32_t>(records.size() - 1));
    // Stable, so that of equal ids the later record ends last and is kept.
    std::stable_sort(index.begin(), index.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t kept = 0;
    for (size_t i = 0; i < index.size(); ++i) {
        // Compacts in place: an entry with the same id as the last kept one replaces it. A covered
        // record with id 0 therefore loses to the zero-filled entry pushed after it.
        if (kept > 0 && index[kept - 1].first == index[i].first)
            index[kept - 1] = index[i];
        else
            index[kept++] = index[i];
    }
    index.resize(kept);

    m_Records.swap(records);
    // Records handed out before stay valid: a reload keeps the old ones, moved as a whole.
    if (!records.empty())
        m_Retired.push_back(std::move(records));
    m_RecordMap.swap(index);
    // This is the header's count, which can exceed the number of distinct ids in the index.
    m_Count = static_cast<uint32_t>(count);
    return true;
}

template <class T>
const T* Table<T>::getDataByID(unsigned long long key) const
{
    // Binary search over the sorted, unique ids. The pointer refers into m_Records and survives
    // later loads, because earlier record vectors are retired rather than freed.
    const auto found = std::lower_bound(m_RecordMap.begin(), m_RecordMap.end(), key,
                                        [](const auto& entry, unsigned long long k) { return entry.first < k; });
    if (found == m_RecordMap.end() || found->first != key)
        return nullptr;
    return &m_Records[found->second];
}

// The member definitions live only in this file; the header's extern declarations stop other files
// from instantiating them.
template class Table<NpcBase>;
template class Table<DataModel>;
template class Table<LevelUp>;
template class Table<PlayerLevelUp>;
template class Table<EquipBase>;

bool ObjParseEngine::loadNpcBase(const char* name)
{
    // On failure both the hero table and the equipment-to-hero map keep their earlier contents.
    if (!m_NpcBaseTable.load(ResourceManage::fullPathForFilename(name).c_str()))
        return false;
    buildEquipSpecialHeroes();
    return true;
}

bool ObjParseEngine::loadDataModel(const char* name)
{
    return m_DataModelTable.load(ResourceManage::fullPathForFilename(name).c_str());
}

bool ObjParseEngine::loadLevelUp(const char* name)
{
    return m_LevelUpTable.load(ResourceManage::fullPathForFilename(name).c_str());
}

bool ObjParseEngine::loadPlayerLevelUp(const char* name)
{
    return m_PlayerLevelUpTable.load(ResourceManage::fullPathForFilename(name).c_str());
}

bool ObjParseEngine::loadEquipBase(const char* name)
{
    return m_EquipBaseTable.load(ResourceManage::fullPathForFilename(name).c_str());
}

void ObjParseEngine::buildEquipSpecialHeroes()
{
    m_EquipSpecialHeroes.clear();
    // Visits one record per id, so a hero overridden by a later duplicate adds nothing; an id of 0
    // means no exclusive item and is skipped.
    m_NpcBaseTable.forEachByID([this](const NpcBase& hero) {
        for (uint32_t equip : {hero.exclusiveArmour, hero.exclusiveWeapon, hero.exclusiveOrnament}) {
            if (equip != 0)
                m_EquipSpecialHeroes[equip].insert(hero.id);
        }
    });
}

const NpcBase* ObjParseEngine::getNpcBaseByID(const unsigned long long& id) const
{
    return m_NpcBaseTable.getDataByID(id);
}

const EquipBase* ObjParseEngine::getEquipBaseByID(const unsigned long long& id) const
{
    return m_EquipBaseTable.getDataByID(id);
}

const PlayerLevelUp* ObjParseEngine::getPlayerLevelUpByID(const unsigned long long& level) const
{
    return m_PlayerLevelUpTable.getDataByID(level);
}

const DataModel* ObjParseEngine::getDataModelByID(unsigned int id) const
{
    return m_DataModelTable.getDataByID(id);
}

unsigned int ObjParseEngine::getExperienceByLevel(unsigned int level) const
{
    const LevelUp* record = m_LevelUpTable.getDataByID(level);
    return record ? record->experience : 0;
}

// The pointer refers into the map, which the next successful hero table load clears.
const std::set<unsigned int>* ObjParseEngine::getEquipSpecialHeroIDs(unsigned int equipModelId) const
{
    const auto found = m_EquipSpecialHeroes.find(equipModelId);
    return found == m_EquipSpecialHeroes.end() ? nullptr : &found->second;
}
