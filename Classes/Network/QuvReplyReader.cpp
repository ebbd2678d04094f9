/*
 * Turns a parsed JSON reply into the game's reply records, one static reader per operation, with
 * no state kept between calls. Scalar fields come from QuvJson lookups through the local helpers.
 * Lists come from arrayOf, which cuts an array to a cap before any element is looked at, so the
 * filtering in objectsOf, integerIdsOf and numbersOf can only shrink the result further. Nested
 * objects are read only after an isObject test, and a reader that finds one absent returns early
 * or skips that block, leaving those fields at the record's defaults.
 */
#include "Network/QuvReplyReader.h"

#include "Helper/QuvJson.h"
#include "Network/ReplyCheck.h"

namespace {

using Json::Value;

// These forward to QuvJson so the readers below use short names; what each yields for a missing or
// mistyped member is decided there.
const Value& member(const Value& object, const char* key) { return QuvJson::member(object, key); }
int intOf(const Value& object, const char* key) { return QuvJson::intOf(object, key); }
uint64_t uint64Of(const Value& object, const char* key) { return QuvJson::uint64Of(object, key); }
bool boolOf(const Value& object, const char* key) { return QuvJson::boolOf(object, key); }
std::string stringOf(const Value& object, const char* key) { return QuvJson::stringOf(object, key); }
// The first cap elements of the array under key (none when it is no array), with one
// line when it holds more.
ReplyList arrayOf(const Value& object, const char* key, size_t cap = ReplyCaps::kRows)
{
    // ReplyCaps::kRows is the default; callers pass kHeroes, kAnnouncements or kGiven for lists
    // with other bounds. The cap counts raw elements, so any filtering a caller does happens
    // inside it.
    return firstEntries(QuvJson::member(object, key), cap, "reply", key);
}

// Each object element of the array under key, read by read; other elements skipped.
template <class Record, class Read>
std::vector<Record> objectsOf(const Value& object, const char* key, Read read)
{
    // The cap is applied before the isObject test, so an array of kRows entries that holds some
    // non-objects yields fewer than kRows records, in array order.
    std::vector<Record> records;
    for (const Value& element : arrayOf(object, key))
        if (element.isObject())
            records.push_back(read(element));
    return records;
}

// Ids: integer elements only, negative ones widened with their sign as 32-bit ids are;
// ids above 32 bits kept whole. One id for each hero model at most.
std::vector<uint64_t> integerIdsOf(const Value& object, const char* key)
{
    // Only intValue and uintValue elements count, so reals such as 3.0, strings and booleans are
    // dropped. Example: a signed -5 is read by asInt64 and cast, giving 18446744073709551611 (2^64
    // - 5); a uint element goes through asUInt64, so a large unsigned id is never read through a
    // signed value.
    std::vector<uint64_t> ids;
    for (const Value& element : arrayOf(object, key, ReplyCaps::kHeroes)) {
        if (element.type() == Json::intValue)
            ids.push_back(static_cast<uint64_t>(element.asInt64()));
        else if (element.type() == Json::uintValue)
            ids.push_back(element.asUInt64());
    }
    return ids;
}

// Numeric elements (integers or reals) as 64-bit; others skipped.
std::vector<uint64_t> numbersOf(const Value& object, const char* key, size_t cap = ReplyCaps::kRows)
{
    // Unlike integerIdsOf, reals are kept here and converted by QuvJson::toUInt64.
    std::vector<uint64_t> numbers;
    for (const Value& element : arrayOf(object, key, cap))
        if (element.isNumeric())
            numbers.push_back(QuvJson::toUInt64(element));
    return numbers;
}

// Sets the field only when the member is a number.
void setIfNumeric(const Value& object, const char* key, int& field)
{
    // The intOf assignments elsewhere always write a value; this writes only for a number, so an
    // absent or mistyped member leaves the field as it was.
    const Value& value = member(object, key);
    if (value.isNumeric())
        field = QuvJson::toInt(value);
}

// These four turn reply text into codes through codeOfName, each with its own list of names; which
// code a name yields is decided there.
int messageType(const std::string& text) { return codeOfName(text, {"event", "notice", "text"}, 2, 1); }

int messageSubType(const std::string& text) { return codeOfName(text, {"friend", "challenge"}, 2, 1); }

int friendMessageType(const std::string& text) { return codeOfName(text, {"accept", "refuse", "delete", "add"}, 2, 1); }

// Same mapping as above, with Group enumerators as the codes and the result cast back to
// Group::ADDITION_TYPE.
Group::ADDITION_TYPE additionType(const std::string& text)
{
    return static_cast<Group::ADDITION_TYPE>(
        codeOfName(text, {"attack", "defense", "life"}, Group::ADDITION_TYPE_ATTACK, Group::ADDITION_TYPE_NONE));
}

Message readMessage(const Value& object)
{
    Message message;
    message.message_uid = intOf(object, "message_uid");
    message.type = messageType(stringOf(object, "type"));
    message.sub_type = messageSubType(stringOf(object, "sub_type"));
    message.create_at = uint64Of(object, "create_at");
    const Value& data = member(object, "data");
    // Without an object under data the message returns with only its top-level fields; both
    // sub-type records keep their defaults.
    if (!data.isObject())
        return message;
    // Sub-type 3 fills the challenge record and 2 the friend record; any other code reads nothing
    // from data.
    if (message.sub_type == 3) {
        message.challengeData.win = boolOf(data, "win");
        // rank is set only for a numeric member, while win, uid and nickname are always assigned
        // from their lookups.
        setIfNumeric(data, "rank", message.challengeData.rank);
        message.challengeData.uid = uint64Of(data, "uid");
        message.challengeData.nickname = stringOf(data, "nickname");
    } else if (message.sub_type == 2) {
        FriendMessageData& friendData = message.friendData;
        friendData.uid = uint64Of(data, "uid");
        friendData.nickname = stringOf(data, "nickname");
        friendData.type = friendMessageType(stringOf(data, "type"));
        // The three numeric friend fields use setIfNumeric, so a reply without them leaves the
        // record's values in place.
        setIfNumeric(data, "character_model_id", friendData.character_model_id);
        setIfNumeric(data, "character_level", friendData.character_level);
        setIfNumeric(data, "request_uid", friendData.request_uid);
    }
    return message;
}

CharacterInfo readCharacter(const Value& object)
{
    // Shared by readBattleCharacters and readCreateChallenge, so a field added here reaches both
    // replies.
    CharacterInfo character;
    character.uid = uint64Of(object, "uid");
    character.model_id = intOf(object, "model_id");
    character.level = intOf(object, "level");
    character.experience = intOf(object, "experience");
    character.quality = intOf(object, "quality");
    character.quality_level = intOf(object, "quality_level");
    return character;
}

EquipmentInfo readEquipment(const Value& object)
{
    // Also used by readCreateChallenge, which clears quality afterwards.
    EquipmentInfo equipment;
    equipment.uid = uint64Of(object, "uid");
    equipment.model_id = intOf(object, "model_id");
    equipment.level = intOf(object, "level");
    equipment.quality = intOf(object, "quality");
    return equipment;
}

Group readGroup(const Value& object)
{
    // model_ids goes through integerIdsOf, so it is capped at kHeroes and keeps only integer
    // elements.
    Group group;
    group.id = uint64Of(object, "id");
    group.name = stringOf(object, "name");
    group.addition_amount = intOf(object, "addition_amount");
    group.is_active = boolOf(object, "is_active");
    group.addition_type = additionType(stringOf(object, "addition_type"));
    group.model_ids = integerIdsOf(object, "model_ids");
    return group;
}

ChallengePlayerInfo readChallengePlayer(const Value& object)
{
    ChallengePlayerInfo player;
    player.uid = uint64Of(object, "uid");
    player.nickname = stringOf(object, "nickname");
    player.office = stringOf(object, "office");
    player.salary = intOf(object, "salary");
    player.point = intOf(object, "point");
    player.characterModelId = intOf(object, "character_model_id");
    player.characterLevel = intOf(object, "character_level");
    player.rank = intOf(object, "rank");
    player.score = uint64Of(object, "score");
    const std::string type = stringOf(object, "type");
    // The comparison is exact and case-sensitive: "NPC" or any other text gives
    // CHARACTER_TYPE_NONE.
    player.type = type == "npc"      ? ChallengePlayerInfo::CHARACTER_TYPE_NPC
                  : type == "player" ? ChallengePlayerInfo::CHARACTER_TYPE_PLAYER
                                     : ChallengePlayerInfo::CHARACTER_TYPE_NONE;
    return player;
}

Friend readFriend(const Value& object)
{
    // Shared by readFriends and readFriendsRequestMessage; the latter overwrites force with 0
    // afterwards.
    Friend player;
    player.uid = uint64Of(object, "uid");
    player.nickname = stringOf(object, "nickname");
    player.characterModelId = intOf(object, "character_model_id");
    player.characterLevel = intOf(object, "character_level");
    player.force = intOf(object, "force");
    return player;
}

} // namespace

void QuvReplyReader::readErrorObject(const Value& reply, NetworkErrorInfo& info)
{
    // Without an object under error, every field of info keeps what the caller put there.
    const Value& error = member(reply, "error");
    if (!error.isObject())
        return;
    info.code = intOf(error, "code");
    info.description = stringOf(error, "desc");
    const Value& sub = member(error, "sub_error");
    // A missing sub_error leaves subCode and subDescription as they were, after code and
    // description have already been written.
    if (!sub.isObject())
        return;
    info.subCode = intOf(sub, "code");
    info.subDescription = stringOf(sub, "desc");
}

SettingsData QuvReplyReader::readSettings(const Value& reply)
{
    SettingsData settings;
    // music and sound are always assigned, whether or not the reply carries them; boolOf supplies
    // the value for an absent key.
    settings.music = boolOf(reply, "music");
    settings.sound = boolOf(reply, "sound");
    // Both switches count as read, present or not.
    settings.mask = 3;
    return settings;
}

std::string QuvReplyReader::readPredefinedNickname(const Value& reply) { return stringOf(reply, "nickname"); }

GetMessagesResult QuvReplyReader::readMessages(const Value& reply)
{
    GetMessagesResult result;
    // now and history are capped separately, so the result can hold up to twice kRows messages.
    result.now = objectsOf<Message>(reply, "now", readMessage);
    result.history = objectsOf<Message>(reply, "history", readMessage);
    return result;
}

GetMessagesCountWithoutHandleResult QuvReplyReader::readMessagesCount(const Value& reply)
{
    GetMessagesCountWithoutHandleResult result;
    result.count = intOf(reply, "count");
    return result;
}

GetSystemBroadcastResult QuvReplyReader::readSystemBroadcast(const Value& reply)
{
    GetSystemBroadcastResult result;
    // The kAnnouncements cap counts every element, so non-string lines skipped below still use up
    // places in it.
    for (const Value& line : arrayOf(reply, "broadcast", ReplyCaps::kAnnouncements))
        if (line.isString())
            result.broadcast.push_back(line.asString());
    result.interval = intOf(reply, "interval");
    return result;
}

std::vector<CharacterInfo> QuvReplyReader::readBattleCharacters(const Value& reply)
{
    return objectsOf<CharacterInfo>(reply, "characters", readCharacter);
}

BuyChallengeTimesResult QuvReplyReader::readBuyChallengeTimes(const Value& reply)
{
    BuyChallengeTimesResult result;
    result.silvers = uint64Of(reply, "silvers");
    result.remain_times = intOf(reply, "remain_times");
    result.purchasable_times = intOf(reply, "purchasable_times");
    return result;
}

GetBuyAvailableChallengeTimesResult QuvReplyReader::readBuyAvailableChallengeTimes(const Value& reply)
{
    GetBuyAvailableChallengeTimesResult result;
    result.silvers = uint64Of(reply, "silvers");
    result.price = uint64Of(reply, "price");
    result.open = boolOf(reply, "open");
    result.amount = intOf(reply, "amount");
    result.purchasable_times = intOf(reply, "purchasable_times");
    return result;
}

GetShopCharactersInfoResult QuvReplyReader::readShopCharacters(const Value& reply)
{
    GetShopCharactersInfoResult result;
    // Unlike the other id lists, every element up to kRows is passed to QuvJson::toInt whatever
    // its kind.
    for (const Value& id : arrayOf(reply, "character_model_ids"))
        result.character_model_ids.push_back(QuvJson::toInt(id));
    // price and time are looked up without an isObject test; the nested lookups below run on
    // whatever member returned.
    const Value& price = member(reply, "price");
    result.price_refresh = uint64Of(price, "refresh");
    result.price_choice = uint64Of(price, "choice");
    const Value& time = member(reply, "time");
    // time.refresh is a list with each element converted by toUInt64, while time.choice is a
    // single number.
    for (const Value& refresh : arrayOf(time, "refresh"))
        result.time_refresh.push_back(QuvJson::toUInt64(refresh));
    result.time_choice = uint64Of(time, "choice");
    return result;
}

PointShopCharacterResult QuvReplyReader::readPointShopCharacter(const Value& reply)
{
    PointShopCharacterResult result;
    const std::string type = stringOf(reply, "type");
    const Value& data = member(reply, "data");
    // type selects the record: "soul" gives type 2 with model_id and amount, "character" gives
    // type 3 with uid and model_id; any other text reads nothing, leaving every field at its
    // default.
    if (type == "soul") {
        result.type = 2;
        result.model_id = intOf(data, "model_id");
        result.amount = uint64Of(data, "amount");
    } else if (type == "character") {
        result.type = 3;
        result.uid = uint64Of(data, "uid");
        result.model_id = intOf(data, "model_id");
    }
    return result;
}

ShopCharactersStateResult QuvReplyReader::readShopCharactersState(const Value& reply)
{
    ShopCharactersStateResult result;
    const Value& price = member(reply, "price");
    result.price_one_group = uint64Of(price, "one_group");
    result.price_several_groups = uint64Of(price, "several_groups");
    result.countdown = uint64Of(reply, "countdown");
    result.history = boolOf(reply, "history");
    const Value& status = member(reply, "history_status");
    // number_of_group, remainder and open are read only when history_status is an object; the
    // history flag above is read on its own and does not gate them.
    if (status.isObject()) {
        result.number_of_group = intOf(status, "number_of_group");
        result.remainder = numbersOf(status, "remainder");
        result.open = numbersOf(status, "open");
    }
    return result;
}

void QuvReplyReader::readGroupDraw(const Value& reply, PointOneGroupCharactersResult& result)
{
    // Writes into the caller's record and touches only these two fields; model ids use the kGiven
    // cap and keep reals, unlike integerIdsOf.
    result.number_of_group = intOf(reply, "number_of_group");
    result.character_model_ids = numbersOf(reply, "character_model_ids", ReplyCaps::kGiven);
}

GetShopCoppersInfoResult QuvReplyReader::readShopCoppers(const Value& reply)
{
    GetShopCoppersInfoResult result;
    result.silvers = uint64Of(reply, "silvers");
    result.coppers = uint64Of(reply, "coppers");
    result.open = boolOf(reply, "open");
    result.price = uint64Of(reply, "price");
    result.amount = uint64Of(reply, "amount");
    result.times = intOf(reply, "times");
    return result;
}

GetPowerInfoResult QuvReplyReader::readPowerInfo(const Value& reply)
{
    GetPowerInfoResult result;
    result.silvers = uint64Of(reply, "silvers");
    result.points = intOf(reply, "points");
    result.lack_balance = boolOf(reply, "lack_balance");
    result.times = intOf(reply, "times");
    return result;
}

BuyPowerResult QuvReplyReader::readBuyPower(const Value& reply)
{
    BuyPowerResult result;
    result.powers = intOf(reply, "powers");
    result.silvers = uint64Of(reply, "silvers");
    result.times = intOf(reply, "times");
    return result;
}

GetCharacterModelIDsResult QuvReplyReader::readCharacterModelIDs(const Value& reply)
{
    GetCharacterModelIDsResult result;
    // holding and held are separate arrays, each capped at kHeroes and filtered to integer
    // elements on its own.
    result.holding = integerIdsOf(reply, "holding");
    result.held = integerIdsOf(reply, "held");
    return result;
}

GetGroupInfoResult QuvReplyReader::readGroupInfo(const Value& reply)
{
    GetGroupInfoResult result;
    result.groups_count = intOf(reply, "groups_count");
    result.active_groups_count = intOf(reply, "active_groups_count");
    result.add_attack = intOf(reply, "add_attack");
    result.add_defense = intOf(reply, "add_defense");
    result.add_life = intOf(reply, "add_life");
    // Reuses additionType, so it maps the same names as a group's addition_type.
    result.percent_addition_type = additionType(stringOf(reply, "percent_addition_type"));
    result.percent_addition_amount = intOf(reply, "percent_addition_amount");
    // Each group brings its own model_ids, so a reply can carry up to kRows times kHeroes ids in
    // all.
    result.groups = objectsOf<Group>(reply, "groups", readGroup);
    return result;
}

GetCanActivateGroupsCountResult QuvReplyReader::readCanActivateGroupsCount(const Value& reply)
{
    GetCanActivateGroupsCountResult result;
    result.has_new = boolOf(reply, "new");
    result.count = intOf(reply, "count");
    result.han = intOf(reply, "han");
    result.warlord = intOf(reply, "warlord");
    return result;
}

std::vector<PlayerAwardInfo> QuvReplyReader::readPlayerAwards(const Value& reply)
{
    return objectsOf<PlayerAwardInfo>(reply, "awards", [](const Value& object) {
        PlayerAwardInfo award;
        award.uid = uint64Of(object, "uid");
        std::string type = stringOf(object, "type");
        award.type = PlayerAwardInfo::getType(type);
        award.createAt = uint64Of(object, "create_at");
        award.expireIn = uint64Of(object, "expire_in");
        const Value& stuff = member(object, "stuff");
        // Without a stuff object the award returns here, so data is not read either, even though
        // data sits beside stuff rather than inside it.
        if (!stuff.isObject())
            return award;
        std::string stuffType = stringOf(stuff, "type");
        award.stuff.type = Stuff::getType(stuffType);
        award.stuff.amount = uint64Of(stuff, "amount");
        // Type 2 fills challengeData with rank, time and office; type 1 fills only
        // championshipData.rank; other types read nothing from data.
        const Value& data = member(object, "data");
        if (award.type == 2) {
            award.challengeData.rank = intOf(data, "rank");
            award.challengeData.time = uint64Of(data, "time");
            award.challengeData.office = stringOf(data, "office");
        } else if (award.type == 1) {
            award.championshipData.rank = intOf(data, "rank");
        }
        return award;
    });
}

GetAwardCountWithoutReceiveResult QuvReplyReader::readAwardCount(const Value& reply)
{
    GetAwardCountWithoutReceiveResult result;
    result.count = intOf(reply, "count");
    return result;
}

ChallengePlayerInfos QuvReplyReader::readChallengePlayers(const Value& reply)
{
    ChallengePlayerInfos infos;
    infos.remainTimes = intOf(reply, "remain_times");
    infos.top = objectsOf<ChallengePlayerInfo>(reply, "top", readChallengePlayer);
    infos.front = objectsOf<ChallengePlayerInfo>(reply, "front", readChallengePlayer);
    infos.back = objectsOf<ChallengePlayerInfo>(reply, "back", readChallengePlayer);
    // self is filled only when it is an object; otherwise infos.self keeps its default.
    const Value& self = member(reply, "self");
    if (self.isObject())
        infos.self = readChallengePlayer(self);
    return infos;
}

CreateChallengeResult QuvReplyReader::readCreateChallenge(const Value& reply, int status)
{
    CreateChallengeResult result;
    // The status picks the fields: 200 fills the challenge and its lineup, 403 the refusal
    // details; any other status, such as 500, returns the record with nothing read.
    if (status == 200) {
        result.challengeUid = uint64Of(reply, "challenge_uid");
        result.characters = objectsOf<CharacterInfo>(reply, "characters", readCharacter);
        result.equipments = objectsOf<EquipmentInfo>(reply, "equipments", [](const Value& object) {
            EquipmentInfo equipment = readEquipment(object);
            equipment.quality = 0;  // not part of this reply
            return equipment;
        });
        result.equipmentsMapCharacters =
            objectsOf<EquipmentsMapCharacters>(reply, "equipments_map_characters", [](const Value& object) {
                EquipmentsMapCharacters link;
                link.equipmentUid = uint64Of(object, "equipment_uid");
                link.characterUid = uint64Of(object, "character_uid");
                return link;
            });
    } else if (status == 403) {
        // The refusal fields come from the top level of the same reply; the challenge fields stay
        // at their defaults.
        result.lackBalance = boolOf(reply, "lack_balance");
        result.purchasable = boolOf(reply, "purchasable");
        result.purchasableTimes = intOf(reply, "purchasable_times");
        result.price = uint64Of(reply, "price");
        result.challengeTimes = intOf(reply, "challenge_times");
    }
    return result;
}

FinishChallengeResult QuvReplyReader::readFinishChallenge(const Value& reply)
{
    FinishChallengeResult result;
    result.rank = intOf(reply, "rank");
    result.score = uint64Of(reply, "score");
    result.office = stringOf(reply, "office");
    result.salary = intOf(reply, "salary");
    result.point = intOf(reply, "point");
    return result;
}

std::vector<ChampionshipPlayerInfo> QuvReplyReader::readChampionshipTops(const Value& reply)
{
    // Like a challenge player without office, salary, point and type, plus wins.
    return objectsOf<ChampionshipPlayerInfo>(reply, "top", [](const Value& object) {
        ChampionshipPlayerInfo player;
        player.uid = uint64Of(object, "uid");
        player.nickname = stringOf(object, "nickname");
        player.characterModelId = intOf(object, "character_model_id");
        player.characterLevel = intOf(object, "character_level");
        player.wins = intOf(object, "wins");
        player.rank = intOf(object, "rank");
        player.score = uint64Of(object, "score");
        return player;
    });
}

std::vector<Friend> QuvReplyReader::readFriends(const Value& reply, const char* key)
{
    // The caller names the list key, so one reader serves every reply whose friend lists share
    // this shape.
    return objectsOf<Friend>(reply, key, readFriend);
}

FriendsRequestMessage QuvReplyReader::readFriendsRequestMessage(const Value& reply)
{
    // Request messages carry no force.
    const auto readEntry = [](const Value& object) {
        Friend player = readFriend(object);
        player.force = 0;
        return player;
    };
    FriendsRequestMessage message;
    // Each of the four lists is capped at kRows independently and skips non-object elements.
    message.addList = objectsOf<Friend>(reply, "add", readEntry);
    message.acceptList = objectsOf<Friend>(reply, "accept", readEntry);
    message.refuseList = objectsOf<Friend>(reply, "refuse", readEntry);
    message.deleteList = objectsOf<Friend>(reply, "delete", readEntry);
    return message;
}

std::vector<Reinforcement> QuvReplyReader::readReinforcements(const Value& reply)
{
    // Player and character fields come flat from one object, the character's with a character_
    // prefix in the reply.
    return objectsOf<Reinforcement>(reply, "reinforcements", [](const Value& object) {
        Reinforcement helper;
        helper.playerUid = uint64Of(object, "player_uid");
        helper.playerNickname = stringOf(object, "player_nickname");
        helper.isFriend = boolOf(object, "is_friend");
        helper.isInvite = boolOf(object, "is_invite");
        helper.characterUid = uint64Of(object, "character_uid");
        helper.characterModelId = intOf(object, "character_model_id");
        helper.characterLevel = intOf(object, "character_level");
        helper.characterExperience = intOf(object, "character_experience");
        helper.characterQuality = intOf(object, "character_quality");
        helper.characterQualityLevel = intOf(object, "character_quality_level");
        return helper;
    });
}

std::vector<EquipmentInfo> QuvReplyReader::readEquipments(const Value& reply)
{
    // Unlike readCreateChallenge, quality is kept as readEquipment read it.
    return objectsOf<EquipmentInfo>(reply, "equipments", readEquipment);
}

GetPowerCountWithoutAcceptingResult QuvReplyReader::readPowerCount(const Value& reply)
{
    GetPowerCountWithoutAcceptingResult result;
    // The flag comes from the key "new", as has_new does in readCanActivateGroupsCount.
    result.isNew = boolOf(reply, "new");
    result.count = intOf(reply, "count");
    return result;
}

GetUserTutorialResult QuvReplyReader::readUserTutorial(const Value& reply)
{
    GetUserTutorialResult result;
    // step and is_finish are read independently; nothing here reconciles a finished flag with a
    // step count.
    result.step = intOf(reply, "step");
    result.isFinish = boolOf(reply, "is_finish");
    result.createAt = uint64Of(reply, "create_at");
    result.updateAt = uint64Of(reply, "update_at");
    return result;
}
