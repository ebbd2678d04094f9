#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "Flow/FlowReplies.h"

// The replies the screens apply to the account, each read whole into a plain record before
// any of it is applied. A read gives false, with one line, for a reply that cannot be read:
// a body that did not parse, a total missing or of the wrong kind, a list of the wrong kind
// or longer than its cap, a number the player data would refuse, a new hero or item whose
// uid is missing, 0, named twice or held already (as flowreplies). Values only shown are
// read leniently.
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

// An opened brocade bag: the account's totals after it, and what its box gives the
// account: an item (the first of "equipments") or pieces (the first of "pieces"), as the
// box's type says. An empty list gives nothing.
struct BagReply {
    uint64_t ingots = 0, copper = 0, talvek = 0, pills = 0;
    std::string type;
    bool itemGiven = false;
    Given item;
    bool piecesGiven = false;
    uint32_t pieceModel = 0;
    int pieces = 0;
};
bool readBag(const Json::Value& reply, BagReply& out);

// Pieces combined into an item: the item made and the pieces of its model left, each
// taken when the reply names it.
struct CombinationReply {
    bool itemMade = false;
    Given item;
    bool piecesNamed = false;
    uint32_t pieceModel = 0;
    int piecesLeft = 0;
};
bool readCombination(const Json::Value& reply, CombinationReply& out);

struct EvolutionReply {
    uint64_t copper = 0, force = 0, pills = 0;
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

} // namespace screenreplies
