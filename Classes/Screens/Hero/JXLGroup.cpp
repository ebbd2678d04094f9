/*
 * Builds a collection-book group from a server record, then derives its bonus kind and its state
 * from the player's model ownership. The state set in the constructor holds only until
 * updateMemberState is called with the ownership map.
 */
#include "Screens/Hero/JXLGroup.h"

JXLGroup::JXLGroup(const Group& group)
    : m_Id(group.id), m_Name(group.name), m_Value(group.addition_amount), m_Activated(group.is_active)
{
    for (uint64_t model : group.model_ids) {
        JXLMember member;
        member.modelId = static_cast<uint32_t>(model);
        m_Members.push_back(member);
    }
    m_State = m_Activated ? kActivated : kReady;
}

void JXLGroup::updateGroupEffectType(Group::ADDITION_TYPE type)
{
    switch (type) {
    case Group::ADDITION_TYPE_ATTACK:
        m_EffectType = kEffectAttack;
        break;
    case Group::ADDITION_TYPE_DEFENSE:
        m_EffectType = kEffectDefence;
        break;
    case Group::ADDITION_TYPE_LIFE:
        m_EffectType = kEffectLife;
        break;
    default:
        m_EffectType = kEffectNone;
        break;
    }
}

void JXLGroup::updateMemberState(const std::map<uint64_t, int>& ownership)
{
    bool allHeld = true;
    for (JXLMember& member : m_Members) {
        const auto found = ownership.find(member.modelId);
        member.state = found == ownership.end() ? JXLMember::kNeverHeld : found->second;
        // Only kHeld counts here, so a model held before but not now (kHeldBefore) keeps the group
        // not ready. A group with no members counts as all held and becomes ready.
        allHeld = allHeld && member.state == JXLMember::kHeld;
    }
    if (m_Activated)
        m_State = kActivated;
    else
        m_State = allHeld ? kReady : kNotReady;
}
