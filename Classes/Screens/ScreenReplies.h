#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "Flow/FlowReplies.h"

class UpdateCharacterEquipmentsParameter;

// The replies the screens apply to the account, each read whole into a plain record before
// any of it is applied. A read gives false, with one line, for a reply that cannot be read:
// a body that did not parse, a part of it missing (a total, an object, a list, or a field
// of an entry it gives) or of the wrong kind, a list longer than its cap, a number the
// player data would refuse, a new hero or item whose uid is missing, 0, named twice or held
// already (as flowreplies).
namespace screenreplies {

using flowreplies::Given;

// A redeemed gift code: the account's totals after it, the currencies it gave, and its
// heroes, souls, items and pieces.
struct GiftReply {
    uint64_t ingots = 0, copper = 0, pills = 0, friendship = 0, talvek = 0;
    uint32_t stamina = 0;
    int level = 0, prestige = 0;
    uint64_t ingotsGiven = 0, copperGiven = 0, pillsGiven = 0;
    std::vector<Given> heroes, souls, items, pieces;
};
bool readGift(const Json::Value& reply, GiftReply& out);

// An opened brocade bag: the account's totals after it, and what its box gives, as the
// box's type says: copper, pills, an item (the first of "equipments") or pieces (the first
// of "pieces"), each of which the box must carry. A box of another type gives nothing the
// client knows of (known() is false).
struct BagReply {
    uint64_t ingots = 0, copper = 0, talvek = 0, pills = 0;
    std::string type;
    uint64_t coppersGiven = 0, pillsGiven = 0;
    Given item;
    uint32_t pieceModel = 0;
    int pieces = 0;
    bool known() const { return type == "copper" || type == "pill" || type == "equipment" || type == "piece"; }
};
bool readBag(const Json::Value& reply, BagReply& out);

// Pieces combined into an item: the item made and the pieces of its model left.
struct CombinationReply {
    Given item;
    uint32_t pieceModel = 0;
    int piecesLeft = 0;
};
bool readCombination(const Json::Value& reply, CombinationReply& out);

struct EvolutionReply {
    uint64_t copper = 0, force = 0, pills = 0, uid = 0;
    int souls = 0;
    uint32_t rating = 0;
    std::vector<unsigned long long> given;  // the heroes given up
};
bool readEvolution(const Json::Value& reply, EvolutionReply& out);

struct DismantlingReply {
    uint64_t ingots = 0, pills = 0, uid = 0;
    uint32_t level = 0, rating = 0, exp = 0;
    std::vector<Given> heroes;  // given back
};
bool readDismantling(const Json::Value& reply, DismantlingReply& out);

struct UpgradeReply {
    uint64_t copper = 0, force = 0;
    uint32_t level = 0, exp = 0;
};
bool readUpgrade(const Json::Value& reply, UpgradeReply& out);

struct StrengtheningReply {
    uint64_t copper = 0, force = 0, uid = 0;
    uint32_t level = 0;  // as the player record reads an item's level
    int value = 0;       // the item's first force
};
bool readStrengthening(const Json::Value& reply, StrengtheningReply& out);

// An item's first force, as the strengthening replies give it.
int firstForce(const Json::Value& equipment);

// A hero's equipment change the server did: every item of the request put on the hero in
// the request's order (each leaves whoever wore it), then the combat power of the reply.
// False, changing nothing, when the hero or an item of the request is gone from the
// account (a reload of the record took it): the record fetched again says what it wears.
bool applyEquipmentChange(const UpdateCharacterEquipmentsParameter& request, uint64_t force);

} // namespace screenreplies
