// Writes the seed corpora of the fuzz targets of the engine's readers: small valid
// files of every kind each target reads, so the fuzzer starts from the formats instead
// of from nothing. Usage: make_seeds <folder>; each target gets <folder>/<target>/.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <tiffio.h>

#include "CompressFixtures.h"
#include "Data/ObjParseEngine.h"
#include "FilesFixtures.h"
#include "host/Paths.h"
#include "host/PropertyList.h"
#include "ImageFixtures.h"
#include "LayoutWriter.h"
#include "PlistFixtures.h"
#include "ScriptFixtures.h"
#include "TextureFixtures.h"
#include "TmxFixtures.h"

namespace {

using host::PlistValue;

// Folder every seed goes under. Once main has set it, it always ends in '/', so seed can join it
// straight to the target name.
std::string g_root;

// Writes the bytes to <root><target>/<name> and creates the target folder on every call. If the
// file cannot be opened, the seed is skipped with no message. The bytes come as a std::string with
// its own length, so embedded NUL bytes are written too.
void seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    host::Paths::makeDirs(g_root + target);
    if (FILE* file = std::fopen((g_root + target + "/" + name).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// Renders a value in the given property-list encoding through the host serializer and returns the
// bytes it put into an empty string.
std::string serialised(const PlistValue& value, host::PlistFormat format)
{
    std::string bytes;
    host::serializePropertyList(value, format, bytes);
    return bytes;
}

// Builds a dictionary whose entries are exactly the given pairs, in the order listed, moved in
// over the empty dictionary's contents.
PlistValue dictionary(std::vector<std::pair<std::string, PlistValue>> entries)
{
    PlistValue dict = PlistValue::makeDictionary();
    dict.entries = std::move(entries);
    return dict;
}

// Array counterpart of dictionary: items go in as listed, so an empty list gives an empty array,
// as in the innermost item of everyKind's list.
PlistValue array(std::vector<PlistValue> items)
{
    PlistValue list = PlistValue::makeArray();
    list.items = std::move(items);
    return list;
}

// Plist reader seeds: three value trees, each in XML and binary form, one hand-written XML file
// and two binary files built object by object.
void plistSeeds()
{
    // Data and date values have no helper here, so their type and payload are set field by field.
    PlistValue data;
    data.type = PlistValue::Type::Data;
    // The explicit length 4 keeps the leading NUL byte, where the const char* constructor would
    // stop at it.
    data.text = std::string("\0\1\2\xff", 4);
    PlistValue date;
    date.type = PlistValue::Type::Date;
    date.real = 86400.5;
    // One entry of each value kind, among them INT64_MAX at the top of the signed 64-bit range, a
    // non-ASCII string with characters XML must escape, and a list that holds a string, a
    // dictionary and an empty array.
    const PlistValue everyKind = dictionary({
        {"string", PlistValue::makeString("caf\xc3\xa9 <&>")},
        {"integer", PlistValue::makeInteger(-42)},
        {"big", PlistValue::makeInteger(INT64_MAX)},
        {"real", PlistValue::makeReal(0.25)},
        {"true", PlistValue::makeBoolean(true)},
        {"false", PlistValue::makeBoolean(false)},
        {"data", data},
        {"date", date},
        {"list", array({PlistValue::makeString("a"), dictionary({{"k", PlistValue::makeString("v")}}), array({})})},
    });
    // The shape of a sprite sheet.
    const PlistValue frame = dictionary({
        {"frame", PlistValue::makeString("{{0,0},{32,32}}")},
        {"offset", PlistValue::makeString("{0,0}")},
        {"rotated", PlistValue::makeBoolean(false)},
        {"sourceSize", PlistValue::makeString("{32,32}")},
    });
    // Both frame names share the same frame dictionary, so the sheet has two identical entries.
    const PlistValue sheet = dictionary({
        {"frames", dictionary({{"hero.png", frame}, {"enemy.png", frame}})},
        {"metadata", dictionary({{"format", PlistValue::makeInteger(2)},
                                 {"textureFileName", PlistValue::makeString("sheet.png")}})},
    });
    // Forty wraps give forty one-element arrays nested around the string "core": a deep tree of
    // few bytes.
    PlistValue nested = PlistValue::makeString("core");
    for (int i = 0; i < 40; ++i)
        nested = array({nested});
    const PlistValue lists[] = {everyKind, sheet, nested};
    // Tree i gives xml-i and bin-i. Index 0 is everyKind, 1 the sheet and 2 the nested arrays, so
    // six files in all.
    for (size_t i = 0; i < 3; ++i) {
        seed("plist", "xml-" + std::to_string(i), serialised(lists[i], host::PlistFormat::Xml));
        seed("plist", "bin-" + std::to_string(i), serialised(lists[i], host::PlistFormat::Binary));
    }
    // Hand-written to carry a DOCTYPE, a comment, CDATA, entity and character references, a
    // processing instruction, a hex integer and an exponent real.
    seed("plist", "xml-markup",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//x//y\" \"z.dtd\">\n"
         "<plist version=\"1.0\"><!-- c --><dict><key>a</key><string><![CDATA[<x>]]>&amp;&#65;</string>"
         "<?pi x?><key>b</key><array><integer>0x10</integer><real>1e3</real><true/><data>AAEC</data>"
         "<date>2001-01-01T00:00:00Z</date></array></dict></plist>\n");

    // Shared objects and repeated keys, as no writer makes them.
    using fixtures::BinaryPlist;
    // The array's twelve entries all name object 1, and the next array names object 2 three times,
    // so single objects are reached many times.
    BinaryPlist shared;
    shared.add(BinaryPlist::array(std::vector<uint32_t>(12, 1)));
    shared.add(BinaryPlist::array({2, 2, 2}));
    shared.add(BinaryPlist::ascii(std::string(64, 's')));
    seed("plist", "bin-shared", shared.bytes());
    BinaryPlist repeated;
    // Three entries whose keys all name object 1, giving one key repeated; the values name objects
    // 2, 3 and 2.
    repeated.add(BinaryPlist::dictionary({1, 1, 1}, {2, 3, 2}));
    repeated.add(BinaryPlist::ascii("key"));
    repeated.add(BinaryPlist::ascii("v"));
    // The explicit length 4 keeps the NUL bytes of this payload.
    repeated.add(BinaryPlist::marker(0x6, 2) + std::string("\0a\0b", 4));
    seed("plist", "bin-repeated", repeated.bytes());
}

// Seeds for the file-name lookup reader. The filenames entries chain (hero.png to a.png to
// art/b.png), climb out of the folder with "..", and map to an empty name.
void lookupSeeds()
{
    const PlistValue metadata = dictionary({{"version", PlistValue::makeInteger(1)}});
    const PlistValue names = dictionary({
        {"a.png", PlistValue::makeString("art/b.png")},
        {"hero.png", PlistValue::makeString("a.png")},
        {"art/c.png", PlistValue::makeString("../secret.txt")},
        {"d.png", PlistValue::makeString("")},
    });
    const PlistValue lookup = dictionary({{"metadata", metadata}, {"filenames", names}});
    // The same lookup tree is written as XML here and as binary on the next line.
    seed("lookup", "xml", serialised(lookup, host::PlistFormat::Xml));
    seed("lookup", "bin", serialised(lookup, host::PlistFormat::Binary));
    // The same filenames, but the version is the string "2" instead of an integer; this one is
    // written only as XML.
    const PlistValue versionTwo = dictionary({{"metadata", dictionary({{"version", PlistValue::makeString("2")}})},
                                              {"filenames", names}});
    seed("lookup", "version-2", serialised(versionTwo, host::PlistFormat::Xml));
}

// Filler text of exactly length bytes: numbered phrases are appended until the string is long
// enough, then it is cut, so the last phrase is usually partial. i*7919 % 1000 gives 0, 919 and
// 838 for i = 0, 1, 2. Because 919 and 1000 share no factor, no number repeats within the first
// 1000 phrases.
std::string text(size_t length)
{
    std::string out;
    for (size_t i = 0; out.size() < length; ++i)
        out += "frame " + std::to_string(i * 7919 % 1000) + " of the sheet; ";
    out.resize(length);
    return out;
}

// Compressed-stream seeds over five contents: empty, one byte, 300 and 20000 bytes of text, and
// 65536 zero bytes.
void compressionSeeds()
{
    const std::string contents[] = {"", "a", text(300), std::string(65536, '\0'), text(20000)};
    for (size_t i = 0; i < 5; ++i) {
        // The first byte of an inflate input picks the size hint; odd ones also read it as a file.
        seed("inflate", "zlib-" + std::to_string(i), std::string(1, char(i * 2)) + fixtures::zlibBytes(contents[i]));
        // The zlib seeds get the prefix bytes 0, 2, 4, 6, 8 and the gzip seeds 1, 3, 5, 7, 9. At i
        // = 2, for example, the zlib seed starts with 4 and the gzip seed with 5.
        seed("inflate", "gzip-" + std::to_string(i), std::string(1, char(i * 2 + 1)) + fixtures::gzipBytes(contents[i]));
        // The empty content gets no ccz seeds; each of the other four gives a plain and a
        // scrambled ccz file.
        if (!contents[i].empty()) {
            seed("ccz", "plain-" + std::to_string(i), filesfixtures::cczBytes(contents[i]));
            // Built with the "CCZp" tag and two zero fields, then passed through scramble with the
            // key array before it is written.
            std::string scrambled = filesfixtures::cczBytes(contents[i], "CCZp", 0, 0);
            const uint32_t zeroKey[4] = {0, 0, 0, 0};
            filesfixtures::scramble(scrambled, zeroKey);
            seed("ccz", "scrambled-" + std::to_string(i), scrambled);
        }
    }
    // One more ccz file, with the "CCZ!" tag and zero fields, over 100 bytes of text.
    seed("ccz", "version-0", filesfixtures::cczBytes(text(100), "CCZ!", 0, 0));
}

// Image decoder seeds: one 16 by 16 picture written as PNG, JPEG, TIFF and lossless WebP.
void imageSeeds()
{
    std::vector<uint8_t> rgba;
    // 256 pixels of 4 bytes give 1024 bytes. Pixel i gets i*7, i*13, i and 255-i, each cut to 8
    // bits, so pixel 100 is 188, 20, 100, 155.
    for (unsigned i = 0; i < 16 * 16; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), uint8_t(255 - i)});
    std::vector<uint8_t> rgb, grey;
    // The RGB copy drops alpha and holds 768 bytes; the grey copy keeps only each red byte and
    // holds 256.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        grey.push_back(rgba[i]);
    }
    seed("image", "rgba.png", fixtures::encodeRgbaPng(16, 16, rgba));
    // One options object is reused, so the color type is set back to RGBA before interlacing is
    // turned on for the third PNG.
    fixtures::PngOptions png;
    png.colorType = PNG_COLOR_TYPE_GRAY;
    seed("image", "grey.png", fixtures::encodePng(16, 16, grey, png));
    png.colorType = PNG_COLOR_TYPE_RGBA;
    png.interlaced = true;
    seed("image", "interlaced.png", fixtures::encodePng(16, 16, rgba, png));
    seed("image", "rgb.jpg", fixtures::encodeJpeg(16, 16, 3, rgb, 80));
    seed("image", "grey.jpg", fixtures::encodeJpeg(16, 16, 1, grey, 80));
    // The TIFF options also build up from file to file: the compression changes each time, and
    // only the last file, deflate, is big-endian.
    fixtures::TiffOptions tiff;
    seed("image", "none.tif", fixtures::encodeTiff(16, 16, rgba, tiff));
    tiff.compression = COMPRESSION_LZW;
    seed("image", "lzw.tif", fixtures::encodeTiff(16, 16, rgba, tiff));
    tiff.compression = COMPRESSION_PACKBITS;
    seed("image", "packbits.tif", fixtures::encodeTiff(16, 16, rgba, tiff));
    tiff.compression = COMPRESSION_ADOBE_DEFLATE;
    tiff.bigEndian = true;
    seed("image", "deflate-be.tif", fixtures::encodeTiff(16, 16, rgba, tiff));
    seed("image", "lossless.webp", fixtures::webpLossless(16, 16, rgba));
}

// Texture container seeds: version 2 files in three pixel formats, and version 3 files with mip
// levels, compressed data and an extra block.
void pvrSeeds()
{
    // 1344 bytes: 1024 + 256 + 64, the RGBA sizes of the 16, 8 and 4 pixel levels of the
    // three-level version 3 seed.
    const std::string rgbaLevels(16 * 16 * 4 + 8 * 8 * 4 + 4 * 4 * 4, '\x5a');
    // Version 2 takes only the first 1024 bytes, the top level.
    seed("pvr", "v2-rgba8888", fixtures::pvrV2(16, 16, 0x12, rgbaLevels.substr(0, 16 * 16 * 4)));
    // Two bytes per pixel, 512 bytes.
    seed("pvr", "v2-rgba4444", fixtures::pvrV2(16, 16, 0x10, std::string(16 * 16 * 2, '\x33')));
    // Half a byte per pixel, 128 bytes, the same size as the version 3 pvrtc4 seed below.
    seed("pvr", "v2-pvrtc4", fixtures::pvrV2(16, 16, 0x19, std::string(16 * 16 / 2, '\x77')));
    seed("pvr", "v3-rgba8888-mipmaps", fixtures::pvrV3(16, 16, fixtures::kV3RGBA8888, 3, rgbaLevels));
    seed("pvr", "v3-pvrtc4", fixtures::pvrV3(16, 16, fixtures::kV3PVRTC4RGBA, 1, std::string(128, '\x11')));
    // An 8 by 8 image at one byte per pixel, 64 bytes, followed by a 0 and a block of 16 'm'
    // bytes.
    seed("pvr", "v3-metadata", fixtures::pvrV3(8, 8, fixtures::kV3A8, 1, std::string(64, '\x01'), 0,
                                                std::string(16, 'm')));
}

// Base64 decoder seeds: encoded text, one and two padding characters, and lines broken by both \n
// and \r\n.
void base64Seeds()
{
    seed("base64", "text", fixtures::base64(text(120)));
    seed("base64", "padded-1", "QUI=");
    seed("base64", "padded-2", "QQ==");
    seed("base64", "lines", "QUJD\nREVG\r\nR0hJ\n");
}

// The game's readers: every data script of the loader tests, a small table of each
// record layout, a player data reply over the fuzzer's own models, and numbered and
// named replies (first byte the tag, second the status, as the reply target reads them).
void gameSeeds()
{
    // Each pair gives a seed file name and the script text from the loader test fixtures, fourteen
    // in all.
    const std::pair<const char*, const char*> scriptSeeds[] = {
        {"sysconfig", scripts::kSysConfig}, {"level", scripts::kLevel}, {"skill", scripts::kSkill},
        {"item", scripts::kItem},           {"ai", scripts::kAI},       {"ggzj", scripts::kGgzj},
        {"jwc", scripts::kJwc},             {"nmrq", scripts::kNmrq},   {"xtdw", scripts::kXtdw},
        {"wjzh", scripts::kWjzh},           {"open", scripts::kOpen},   {"chapter", scripts::kChapter},
        {"ability", scripts::kAbility},     {"guide", scripts::kGuide}};
    for (const auto& script : scriptSeeds)
        seed("game_lua", script.first, script.second);

    // One table per record layout: a 16-byte header, then three records of that layout's size.
    const size_t recordSizes[] = {NpcBase::kSize, DataModel::kSize, LevelUp::kSize, PlayerLevelUp::kSize,
                                  EquipBase::kSize};
    for (size_t size : recordSizes) {
        std::string table(16, '\0');
        // The count and the total length go little-endian into header bytes 8 to 11 and 12 to 15,
        // and bytes 0 to 7 stay zero. For a 40-byte record the length is 120, written as 120, 0,
        // 0, 0.
        const uint32_t count = 3, length = static_cast<uint32_t>(3 * size);
        for (int i = 0; i < 4; ++i) {
            table[8 + i] = static_cast<char>(count >> (8 * i));
            table[12 + i] = static_cast<char>(length >> (8 * i));
        }
        for (uint32_t id = 1; id <= 3; ++id) {
            std::string record(size, '\0');
            // The first byte holds the id, 1 to 3. From offset 4, each 4-byte step gets id*7+at
            // cut to a byte, so id 2 at offset 8 gets 22. A final group shorter than 4 bytes is
            // left zero.
            record[0] = static_cast<char>(id);
            for (size_t at = 4; at + 4 <= size; at += 4)
                record[at] = static_cast<char>(id * 7 + at);
            table += record;
        }
        seed("game_obj", "records-" + std::to_string(size), table);
    }

    // Hero uids are 21 and 22 and item uids 31 to 33. Items 31 and 32 are held by the two heroes
    // and 33 by none, and characters_sequence lists the heroes in reverse. force is past
    // 4294967295, the largest 32-bit unsigned value.
    seed("game_player", "player", R"({
  "golds": 1200, "silvers": 35, "powers": 50, "pills": 4, "friend": 0, "talvek": 2,
  "groups_attack": 5, "groups_defense": 6, "groups_life": 7,
  "groups_attack_percent": 10, "groups_defense_percent": 20, "groups_life_percent": 5,
  "level": 12, "prestige": 340, "force": 9876543210,
  "souls": [{"id": 1, "amount": 3}, {"id": 2, "amount": 1}],
  "pieces": [{"id": 11, "amount": 2}],
  "characters": [
    {"model_id": 1, "level": 3, "uid": 21, "experience": 40, "quality": 2, "quality_level": 1},
    {"model_id": 2, "level": 5, "uid": 22, "experience": 0, "quality": 1, "quality_level": 0}],
  "equipments_map_characters": [{"character_uid": 21, "equipment_uid": 31}, {"character_uid": 22, "equipment_uid": 32}],
  "equipments": [{"model_id": 11, "level": 1, "uid": 31}, {"model_id": 12, "level": 4, "uid": 32},
                 {"model_id": 13, "level": 2, "uid": 33}],
  "characters_sequence": [22, 21]
})");

    // Nine replies, each seeded once under each of the five tags below.
    const char* const replies[] = {
        R"({"now": [{"type": "text", "sub_type": "friend", "data": {"uid": 9, "type": "add", "nickname": "Wu"}}]})",
        R"({"broadcast": ["a", "b"], "interval": 30, "count": 4})",
        R"({"characters": [{"uid": 3, "model_id": 12, "level": 7, "quality": 2}], "force": 900})",
        R"({"challenge_uid": 5, "lack_balance": true, "purchasable_times": 2, "price": 30})",
        R"({"friends": [{"uid": 3, "force": 9}], "add": [{"uid": 1, "force": 9}], "delete": [2]})",
        R"({"reinforcements": [{"player_uid": 4, "is_friend": true}], "step": 3, "is_finish": true})",
        // The flow's and the screens' replies: a gift, a summoning draw, a battle's result.
        R"({"numbers": {"golds": 300, "coppers": 1200, "powers": 40, "level": 6, "prestige": 77, "pills": 4,
            "friend": 15, "talvek": 2}, "gift_numbers": {"golds": 250},
            "characters": [{"uid": 9, "model": 11, "level": 1}], "souls": [{"model": 11, "amount": 3}],
            "equipments": [{"uid": 10, "model": 501}], "pieces": [{"model": 501, "amount": 2}]})",
        R"({"golds": 9, "friend": 4, "force": 900, "coppers": 70, "pills": 2, "souls": 1,
            "characters": [{"uid": 2000, "model": 11, "level": 1, "attack": 30, "equipments": [{"uid": 5}]}],
            "character": {"uid": 2000, "model": 11, "level": 2, "exp": 5, "rating": 1},
            "soul": {"model": 11, "amount": 4}, "equipment": {"uid": 5, "level": 2, "force": [{"amount": 9}]}})",
        R"({"powers": 40, "golds": 12, "coppers": 9000, "level": 3, "prestige": 77, "pills": 8, "friend": 30,
            "force": 5000, "uid": 31, "score": 4, "mines": 2, "upgrade": {"level": true},
            "awards": {"coppers": {"fight": 100}, "stuffs": {"characters": [{"uid": 41, "id": 2}], "souls": [3]}},
            "numbers": {"golds": 3, "coppers": 4, "talvek": 5}, "guoguan": {"tokens": 1, "stage": 2, "score": 3},
            "loots": [{"id": 1, "group": 1, "index": 0, "type": "npc"}], "waves": [[["normal", 1, [[1, 2]]]]],
            "normal": [{"chapter": 1, "section": 2, "status": "good", "times": 1}], "hard": []})"};
    // n keeps counting across both reply lists. Nine replies times five tags give reply-0 to
    // reply-44, and the refused ones go on from 45.
    int n = 0;
    for (const char* reply : replies) {
        for (unsigned char tag : {0, 6, 7, 28, 29}) {
            // Byte 0 is the tag, byte 1 a zero status, then the JSON text.
            seed("game_replies", "reply-" + std::to_string(n++), std::string(1, static_cast<char>(tag)) + '\0' + reply);
        }
    }

    // Replies the readers refuse: numbers the player data would refuse (a negative
    // experience, level, quality level, soul count or ladder score, a player level or model
    // id past its width) and new heroes and items whose uid is missing, 0, named twice or
    // held (the target's account holds the multiples of 7).
    const char* const refused[] = {
        R"({"golds": 9, "friend": 4, "characters": [{"uid": 2000, "model": 11, "exp": -1}]})",
        R"({"soul": {"model": 11, "amount": -3}, "character": {"uid": 3, "model": 11, "level": -5}})",
        R"({"coppers": 1, "force": 2, "character": {"level": -5, "exp": 4}})",
        R"({"coppers": 1, "force": 2, "pills": 3, "souls": -1, "character": {"rating": -1}})",
        R"({"golds": 1, "pills": 2, "character": {"uid": 3, "level": 1, "rating": 0, "exp": -1},
            "stuffs": {"characters": [{"uid": 8, "model": 11, "exp": -1}]}})",
        R"({"powers": 1, "golds": 2, "coppers": 3, "level": 4294967296, "prestige": 5, "pills": 6, "friend": 7,
            "force": 8, "awards": {"stuffs": {"characters": [{"uid": 41, "id": -1}], "souls": [-1]}}})",
        R"({"golds": 1, "level": 4294967296, "prestige": 3, "uid": 31, "score": -5,
            "numbers": {"golds": 1, "coppers": 2, "talvek": 3}, "guoguan": {"tokens": 1, "stage": 2, "score": -5}})",
        R"({"numbers": {"golds": 1, "coppers": 2, "powers": 3, "level": 4294967296, "prestige": 5, "pills": 6,
            "friend": 7, "talvek": 8}, "souls": [{"model": -1, "amount": 2}],
            "characters": [{"uid": 9, "model": 11}, {"uid": 9, "model": 12}], "equipments": [{"model": 501}]})",
        R"({"golds": 9, "friend": 4, "characters": [{"uid": 0, "model": 11}, {"uid": 14, "model": 11}]})",
        R"({"numbers": {"golds": 1, "coppers": 2, "talvek": 3, "pills": 4},
            "box": {"type": "equipment", "equipments": [{"uid": 21, "model": 501}]}})",
        R"({"equipment": {"uid": 35, "model": 501, "level": 1}, "piece": {"model": 501, "amount": -2}})",
        R"({"pills": 4, "score": -100, "packages": [{"amount": 1, "price": {"amount": 10}}]})",
        R"({"powers": 2, "awards": {"characters": [{"uid": 5, "model": 2}, {"uid": 5, "model": 3}]}})"};
    // Thirteen refused replies under tags 0 and 28 give refused-45 to refused-70. 4294967296 is
    // 2^32, one past the 32-bit unsigned range. The uids 14, 21 and 35 are multiples of 7, so they
    // name things the account already holds. Uid 9 and uid 5 each appear twice within one list,
    // and one character has uid 0.
    for (const char* reply : refused) {
        for (unsigned char tag : {0, 28}) {
            seed("game_replies", "refused-" + std::to_string(n++), std::string(1, static_cast<char>(tag)) + '\0' + reply);
        }
    }
    // A player record whose heroes and items cannot be read: refused whole, never taken
    // as an account without them.
    seed("game_player", "player-unreadable-entries", R"({"golds": 5,
  "characters": [{"model_id": 1, "level": "3", "uid": 21}, {"model_id": 2, "level": 5, "uid": 21},
                 {"model_id": 3, "level": 1}],
  "equipments": [7, "sword", {"model_id": 11, "level": 1, "uid": 0}]})");
}

// Sheets in each frame format, with the animations that play their frames in the same
// file: the harness gives the same bytes to both readers.
void spriteSheetSeeds()
{
    // Format 0 gives the frame as plain numbers, with originalWidth negative at -32.
    const PlistValue formatZero = dictionary({
        {"x", PlistValue::makeReal(2)}, {"y", PlistValue::makeReal(4)},
        {"width", PlistValue::makeReal(30)}, {"height", PlistValue::makeReal(28)},
        {"offsetX", PlistValue::makeReal(-1)}, {"offsetY", PlistValue::makeReal(1)},
        {"originalWidth", PlistValue::makeInteger(-32)}, {"originalHeight", PlistValue::makeInteger(32)},
    });
    // Format 2 uses brace-notation strings and a rotated frame, with a source size 2 larger than
    // the frame on each axis.
    const PlistValue formatTwo = dictionary({
        {"frame", PlistValue::makeString("{{0,0},{32,16}}")},
        {"offset", PlistValue::makeString("{1,-1}")},
        {"rotated", PlistValue::makeBoolean(true)},
        {"sourceSize", PlistValue::makeString("{34,18}")},
    });
    // Format 3 uses other key names and adds an alias, so a third name refers to the same frame.
    const PlistValue formatThree = dictionary({
        {"spriteSize", PlistValue::makeString("{16,16}")},
        {"textureRect", PlistValue::makeString("{{32,0},{16,16}}")},
        {"textureRotated", PlistValue::makeBoolean(false)},
        {"spriteOffset", PlistValue::makeString("{0,0}")},
        {"spriteSourceSize", PlistValue::makeString("{16,16}")},
        {"aliases", array({PlistValue::makeString("alias.png")})},
    });
    // Indexed by format number; format 1 reuses the format 2 frame dictionary.
    const PlistValue frames[] = {formatZero, formatTwo, formatTwo, formatThree};
    // Animation list version 1: one delay and a list of frame names.
    const PlistValue walkV1 = dictionary({
        {"delay", PlistValue::makeReal(0.1)},
        {"frames", array({PlistValue::makeString("a.png"), PlistValue::makeString("b.png")})},
    });
    // Version 2: a dictionary per frame with delay units and a notification on the first frame,
    // plus a loop count and the restore flag.
    const PlistValue walkV2 = dictionary({
        {"delayPerUnit", PlistValue::makeReal(0.1)},
        {"loops", PlistValue::makeInteger(3)},
        {"restoreOriginalFrame", PlistValue::makeBoolean(true)},
        {"frames", array({dictionary({{"spriteframe", PlistValue::makeString("a.png")},
                                      {"delayUnits", PlistValue::makeReal(2)},
                                      {"notification", dictionary({{"hit", PlistValue::makeString("1")}})}}),
                          dictionary({{"spriteframe", PlistValue::makeString("b.png")},
                                      {"delayUnits", PlistValue::makeReal(1)}})})},
    });
    for (int format = 0; format <= 3; ++format) {
        // Sheets 0 and 1 carry version 1 animations and sheets 2 and 3 version 2;
        // properties.format states the same version.
        const int animationFormat = format < 2 ? 1 : 2;
        // Both frame names use this format's frame dictionary, and the walk animation plays
        // exactly a.png and b.png. The names the harness looks up, and the frames the animation
        // reader asks for, are therefore present in the same bytes.
        const PlistValue sheet = dictionary({
            {"frames", dictionary({{"a.png", frames[format]}, {"b.png", frames[format]}})},
            {"metadata", dictionary({{"format", PlistValue::makeInteger(format)},
                                     {"textureFileName", PlistValue::makeString("sheet.png")}})},
            {"animations", dictionary({{"walk", animationFormat == 1 ? walkV1 : walkV2}})},
            {"properties", dictionary({{"format", PlistValue::makeInteger(animationFormat)},
                                       {"spritesheets", array({PlistValue::makeString("sheet.plist")})}})},
        });
        // Written as XML to format-0 through format-3.
        seed("sprite_sheet", "format-" + std::to_string(format), serialised(sheet, host::PlistFormat::Xml));
    }
}

// Bitmap font seed: one page, two glyphs (the second with a negative x offset) and one kerning
// pair. Only the last line ends in \r\n; the others end in \n.
void fntSeeds()
{
    seed("fnt", "font",
         "info face=\"Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
         "padding=1,2,3,4 spacing=1,1\n"
         "common lineHeight=19 base=15 scaleW=64 scaleH=64 pages=1 packed=0\n"
         "page id=0 file=\"font.png\"\n"
         "chars count=2\n"
         "char id=65   x=0     y=0     width=10    height=12    xoffset=0     yoffset=3     xadvance=11    page=0  chnl=15\n"
         "char id=66   x=10    y=0     width=9     height=12    xoffset=-1    yoffset=3     xadvance=10    page=0  chnl=15\n"
         "kernings count=1\n"
         "kerning first=65  second=66  amount=-1\r\n");
}

// Maps in each layer encoding, with an external tileset (the harness writes "t.tsx"),
// tile properties and objects.
void tmxSeeds()
{
    using fixtures::TmxEncoding;
    // Twelve GIDs, exactly 4 times 3 for the layer below, which matches the cell count the tmx
    // harness reads up to; two are 0.
    const std::vector<uint32_t> gids = {1, 2, 3, 0, 0x80000001u, 4, 5, 6, 7, 8, 9, 0x40000002u};
    const TmxEncoding encodings[] = {TmxEncoding::Base64, TmxEncoding::Zlib, TmxEncoding::Gzip};
    // Map i pairs encoding i with orientation i: base64 with orthogonal, zlib with isometric, gzip
    // with hexagonal.
    for (size_t i = 0; i < 3; ++i) {
        // The external tileset starts at GID 20, although the t.tsx the harness writes states
        // firstgid 3. The object named BornPoint matches the name the harness looks up.
        const std::string body =
            "<properties><property name=\"music\" value=\"a.ogg\"/></properties>\n" +
            fixtures::tmxTileset(1, "ground", "ground.png", 32, 1, 2) +
            "<tileset firstgid=\"20\" source=\"t.tsx\"/>\n" +
            fixtures::tmxLayer("floor", 4, 3, fixtures::tmxData(gids, encodings[i]), " opacity=\"0.5\" visible=\"1\"") +
            "<objectgroup name=\"spawns\" x=\"1\" y=\"2\">\n"
            " <object name=\"BornPoint\" type=\"start\" x=\"32\" y=\"64\" width=\"16\" height=\"16\">\n"
            "  <properties><property name=\"team\" value=\"red\"/></properties>\n"
            " </object>\n"
            " <object name=\"path\" x=\"0\" y=\"0\"><polygon points=\"0,0 32,0 32,-32\"/></object>\n"
            "</objectgroup>";
        const char* orientation[] = {"orthogonal", "isometric", "hexagonal"};
        seed("tmx", "map-" + std::to_string(i), fixtures::tmxMap(body, 4, 3, 32, 32, orientation[i]));
    }
}

// Layouts over the resources the layout target writes (the sheet "ui/sheet.plist" of frames
// "f0.png" to "f3.png", the font "ui/digits.fnt", the image "fx/spark.png", the layout
// "parts/badge.ccbi" and the input itself, "fuzz.ccbi"): every class, every kind of
// property and keyframe, both channels, chains, embedding and script control.
void ccbiSeeds()
{
    namespace lw = layoutwriter;
    // A default document with nothing set: the smallest file the writer makes.
    seed("ext_ccbi", "smallest", lw::write(lw::Document()));

    lw::Document screen;
    lw::Sequence intro;
    intro.duration = 1;
    intro.name = "intro";
    // intro chains to 1. idle has id 1 and also chains to 1, so after intro the chain keeps
    // returning to idle.
    intro.chainedId = 1;
    // Two callbacks named onCue at different times and targets, and one sound at 0.5.
    intro.callbacks = {{0.25f, "onCue", lw::kDocumentRoot}, {0.5f, "onCue", lw::kOwner}};
    intro.sounds = {{0.5f, "sfx/none.wav", 1, 0, 1}};
    lw::Sequence idle;
    idle.duration = 0.5f;
    idle.name = "idle";
    idle.id = 1;
    idle.chainedId = 1;
    screen.sequences = {intro, idle};
    screen.autoPlaySequenceId = 0;
    // The sprite is bound to the root's "hero" member and has six static properties and eight
    // keyframed ones. Keyframes under 0 span times 0 to 1, and those under 1 span 0 to 0.25.
    lw::Node sprite("CCSprite");
    sprite.member(lw::kDocumentRoot, "hero")
        .with(lw::position("position", 50, 50, 4))
        .with(lw::spriteFrame("displayFrame", "ui/sheet.plist", "f1.png"))
        .with(lw::flip("flip", true, false))
        .with(lw::color3("color", 1, 2, 3))
        .with(lw::byteValue("opacity", 200))
        .with(lw::blendFunc("blendFunc", 1, 0x303))
        .animate(0, {"position", lw::kPosition, {lw::pairAt(0, 0, 0), lw::pairAt(1, 10, 5, lw::kElasticOut, 0.3f)}})
        .animate(0, {"scale", lw::kScaleLock, {lw::pairAt(0, 1, 1, lw::kBounceIn), lw::pairAt(1, 2, 2)}})
        .animate(0, {"skew", lw::kFloatXY, {lw::pairAt(0, 0, 0, lw::kBackInOut), lw::pairAt(1, 5, 5)}})
        .animate(0, {"rotation", lw::kDegrees, {lw::floatAt(0, 350, lw::kEaseInOut, 2), lw::floatAt(1, 10)}})
        .animate(0, {"opacity", lw::kByte, {lw::intAt(0, 0, lw::kInstant), lw::intAt(1, 255)}})
        .animate(0, {"color", lw::kColor3, {lw::colorAt(0, 0, 0, 0), lw::colorAt(1, 9, 9, 9)}})
        .animate(1, {"visible", lw::kCheck, {lw::intAt(0, 1), lw::intAt(0.25f, 0)}})
        .animate(1, {"displayFrame", lw::kSpriteFrame,
                     {lw::frameAt(0, "ui/sheet.plist", "f2.png"), lw::frameAt(0.25f, "", "fx/spark.png")}});
    // Root layer with an extra integer property and one child for each node class listed. Resource
    // names point at the files the layout target writes, except the "none" names.
    screen.root = lw::Node("CCLayer");
    screen.root.with(lw::size("contentSize", 100, 100, 1))
        .with(lw::check("isTouchEnabled", true))
        .withExtra(lw::integer("level", 3))
        .withChild(sprite)
        .withChild(lw::Node("CCLayerColor").with(lw::color3("color", 4, 5, 6)).with(lw::size("contentSize", 10, 10, 2)))
        .withChild(lw::Node("CCLayerGradient").with(lw::color3("startColor", 1, 1, 1)).with(lw::point("vector", 0, 1)))
        .withChild(lw::Node("CCLabelBMFont").with(lw::fntFile("fntFile", "ui/digits.fnt")).with(lw::text("string", "12")))
        .withChild(lw::Node("CCLabelTTF")
                       .with(lw::fontTTF("fontName", "Helvetica"))
                       .with(lw::floatScale("fontSize", 12, 1))
                       .with(lw::text("string", "ab"))
                       .with(lw::integerLabeled("horizontalAlignment", 1))
                       .with(lw::size("dimensions", 50, 20, 3)))
        .withChild(lw::Node("CCMenu").withChild(lw::Node("CCMenuItemImage")
                                                    .with(lw::block("block", "onTap", lw::kDocumentRoot))
                                                    .with(lw::check("isEnabled", false))
                                                    .with(lw::spriteFrame("normalSpriteFrame", "ui/sheet.plist", "f3.png"))))
        .withChild(lw::Node("CCParticleSystemQuad")
                       .with(lw::integerLabeled("emitterMode", 1))
                       .with(lw::integer("totalParticles", 30))
                       .with(lw::floatVar("life", 1, 0.5f))
                       .with(lw::floatVar("startRadius", 5, 1))
                       .with(lw::color4FVar("startColor", {1, 1, 1, 1, 0, 0, 0, 0}))
                       .with(lw::texture("texture", "fx/spark.png")))
        .withChild(lw::Node("CCBFile")
                       .with(lw::position("position", 5, 5, 1))
                       .with(lw::ccbFile("ccbFile", "parts/badge.ccb"))
                       .withExtra(lw::integer("level", 1)))
        .withChild(lw::Node("CCNode").with(lw::floatValue("speed", 2)).with(lw::string("note", "x")).with(
            lw::animation("animation", "fx/none.plist", "walk")));
    seed("ext_ccbi", "screen", lw::write(screen));

    // "fuzz" names the input's own file, so reading this layout embeds itself.
    lw::Document embedsItself;
    embedsItself.root = lw::Node("CCNode");
    embedsItself.root.withChild(lw::Node("CCBFile").with(lw::ccbFile("ccbFile", "fuzz")));
    seed("ext_ccbi", "embeds-itself", lw::write(embedsItself));

    // A copy of screen marked script-controlled, with a controller name on the root; nothing else
    // changes.
    lw::Document scripted = screen;
    scripted.scriptControlled = true;
    scripted.root.controller = "Screen";
    seed("ext_ccbi", "script-controlled", lw::write(scripted));

    // At the read's bounds, over the target's budget layouts: just within and just past
    // each (the node, keyframe and particle budgets, the embedding depth), and a flood of
    // images, sheets and sounds that are not there.
    const struct {
        // Suffix of the seed name.
        const char* name;
        // Layout that every added CCBFile child embeds.
        const char* embedded;
        // Number of such children.
        int times;
    } bounds[] = {
        {"nodes-within", "parts/wide", 9},  {"nodes-past", "parts/fan", 1},
        {"keyframes-within", "parts/keys", 3}, {"keyframes-past", "parts/keys", 4},
        {"particles-within", "parts/sparks", 6}, {"particles-past", "parts/sparks", 7},
        {"depth-8", "parts/d2", 1},          {"depth-9", "parts/d1", 1},
    };
    // Each bound gives a root with times CCBFile children, all embedding the same layout.
    // nodes-within gets nine children of parts/wide, for instance, and keyframes-past four of
    // parts/keys.
    for (const auto& bound : bounds) {
        lw::Document document;
        document.root = lw::Node("CCNode");
        for (int i = 0; i < bound.times; ++i)
            document.root.withChild(lw::Node("CCBFile").with(lw::ccbFile("ccbFile", bound.embedded)));
        seed("ext_ccbi", std::string("bound-") + bound.name, lw::write(document));
    }
    // 200 sound cues spread evenly over one second (i = 100 sits at 0.5), and 400 sprites. Half
    // name a missing image with no sheet; half name f0.png in a missing sheet.
    lw::Document missing;
    lw::Sequence noises;
    noises.duration = 1;
    noises.name = "noises";
    for (int i = 0; i < 200; ++i)
        noises.sounds.push_back({float(i) / 200, "sfx/none" + std::to_string(i) + ".wav", 1, 0, 1});
    missing.sequences = {noises};
    missing.autoPlaySequenceId = 0;
    missing.root = lw::Node("CCNode");
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        missing.root.withChild(lw::Node("CCSprite").with(lw::spriteFrame("displayFrame", "", "fx/none" + n + ".png")));
        missing.root.withChild(
            lw::Node("CCSprite").with(lw::spriteFrame("displayFrame", "ui/none" + n + ".plist", "f0.png")));
    }
    seed("ext_ccbi", "missing-names", lw::write(missing));
}

// Emitter settings in the particle list target's encoding: entries of [key][length]
// [value], the key the index of a setting in its list (46, past the last, stands for an
// image whose bytes the target compresses and encodes).
void particleListSeeds()
{
    // Encodes one entry as a key byte, a length byte and the value bytes; entry(0, "40") gives 0,
    // 2, '4', '0'. The length byte is the value's size cut to 8 bits.
    auto entry = [](unsigned key, const std::string& value) {
        return std::string{static_cast<char>(key), static_cast<char>(value.size())} + value;
    };
    std::vector<uint8_t> rgba;
    // 4 by 4 RGBA, 64 bytes; pixel 3 is 255, 48, 64, 231.
    for (unsigned i = 0; i < 4 * 4; ++i)
        rgba.insert(rgba.end(), {255, uint8_t(i * 16), 64, uint8_t(255 - i * 8)});
    // maxParticles, duration, particleLifespan, speed, startParticleSize, the alphas, the image
    const std::string common = entry(0, "40") + entry(3, "-1") + entry(42, "1.5") + entry(30, "60") +
                               entry(15, "8") + entry(9, "1") + entry(13, "0") +
                               entry(46, fixtures::encodeRgbaPng(4, 4, rgba));
    // emitterType 0 with gravityy; emitterType 1 with maxRadius and rotatePerSecond
    seed("particle_list", "gravity", common + entry(27, "0") + entry(29, "-100"));
    // Shares the common prefix with the gravity seed; the two differ only in their trailing
    // entries.
    seed("particle_list", "radius", common + entry(27, "1") + entry(37, "80") + entry(40, "90"));
}

} // namespace

// Writes each target's seeds under the folder given as the only argument. Each call below writes
// only to target folders no other call uses, so their order does not matter.
int main(int argc, char** argv)
{
    // Any other argument count prints the usage and returns 2 without writing anything.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    // Adds a trailing slash so seed can join the root and the target name directly.
    if (g_root.back() != '/')
        g_root += '/';
    plistSeeds();
    lookupSeeds();
    compressionSeeds();
    imageSeeds();
    pvrSeeds();
    base64Seeds();
    gameSeeds();
    spriteSheetSeeds();
    fntSeeds();
    tmxSeeds();
    ccbiSeeds();
    particleListSeeds();
    return 0;
}
