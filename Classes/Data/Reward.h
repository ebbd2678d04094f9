#pragma once

#include <cstdint>

// One reward a battle or a chapter brought; the kind says which subclass it is.
class Reward {
public:
    enum Kind {
        kKindHero = 1,
        kKindHeroSoul = 2,
        kKindEquip = 3,
        kKindEquipPiece = 4,
        kKindChapterComplete = 5,
        kKindPills = 7,
    };

    virtual ~Reward() {}

    int m_Kind;

protected:
    explicit Reward(int kind) : m_Kind(kind) {}
};

class NPCReward : public Reward {
public:
    NPCReward() : Reward(kKindHero) {}

    unsigned int m_ModelID = 0;
    uint64_t m_UID = 0;

protected:
    explicit NPCReward(int kind) : Reward(kind) {}
};

// One soul of a hero model; the uid stays 0.
class NPCSoulReward : public NPCReward {
public:
    NPCSoulReward() : NPCReward(kKindHeroSoul) {}
};

class EquipReward : public Reward {
public:
    EquipReward() : Reward(kKindEquip) {}

    unsigned int m_ModelID = 0;
    uint64_t m_UID = 0;

protected:
    explicit EquipReward(int kind) : Reward(kind) {}
};

// One piece of an equipment model; the uid stays 0.
class EquipPieceReward : public EquipReward {
public:
    EquipPieceReward() : EquipReward(kKindEquipPiece) {}
};

class ChapterCompleteReward : public Reward {
public:
    ChapterCompleteReward() : Reward(kKindChapterComplete) {}

    int m_Chapter = 0;
    int64_t m_Yuanbao = 0;   // ingots
    int64_t m_Tongqian = 0;  // copper coins
};

// Evolution pills.
class JJDReward : public Reward {
public:
    JJDReward() : Reward(kKindPills) {}

    int m_Count = 0;
};
