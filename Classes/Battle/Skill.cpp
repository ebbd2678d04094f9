#include "Battle/Skill.h"

#include "Battle/FightDataManager.h"
#include "Data/ResourceManage.h"
#include "Helper/SaturatingCast.h"

using namespace cc;

Skill* Skill::create(unsigned int skillId)
{
    Skill* skill = new Skill();
    if (!skill->init()) {
        delete skill;
        return nullptr;
    }
    skill->loadAttribute(skillId);
    skill->autorelease();
    return skill;
}

Skill::Skill() {}

Skill::~Skill() {}

bool Skill::init()
{
    if (!GameObject::init())
        return false;
    m_Targets.reset(CCArray::create());
    return true;
}

bool Skill::loadAttribute(unsigned int skillId)
{
    m_Kind = skillId;
    SkillAttribute* record = new SkillAttribute(skillId);
    if (!record->loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine())) {
        delete record;
        setAttribute(nullptr);
        return false;
    }
    setAttribute(record);
    return true;
}

void Skill::update(float dt)
{
    if (m_ColdTimeLeft > 0.0f)
        m_ColdTimeLeft -= dt;
    m_ElapsedTime += dt;
}

int Skill::getAttackType() const
{
    const SkillAttribute* record = getSkillAttribute();
    return record ? record->attack_type : 0;
}

bool Skill::isTargetInRange(float distance, float angle) const
{
    const SkillAttribute* record = getSkillAttribute();
    if (!record)
        return false;
    if (m_Kind == 10 || m_Kind == 16 || m_Kind == 24)
        return true;
    long long reach = record->attack_range;
    if (record->attack_type == 1)
        reach += record->damage_range;
    if (saturatingCast<long long>(distance) > reach)
        return false;
    const float share = static_cast<float>(record->attack_direction) / 180.0f;
    return static_cast<double>(angle) <= static_cast<double>(share) * 3.141592653589793 * 0.5;
}

bool Skill::isTargetInDistanceRange(float distance) const
{
    const SkillAttribute* record = getSkillAttribute();
    return record && distance <= static_cast<float>(record->attack_range);
}

bool Skill::canPerformAtTarget(float distance, float angle) const
{
    const SkillAttribute* record = getSkillAttribute();
    if (!record)
        return false;
    if (!m_Performing)
        return m_ColdTimeLeft <= 0.0f && isTargetInRange(distance, angle);
    // A channel deals a further set of hits once its interval has run.
    return record->attack_type == 2 && record->damage_interval > 0.0f && m_ElapsedTime >= record->damage_interval &&
           isTargetInRange(distance, angle);
}

void Skill::addTarget(CCObject* target, float distance)
{
    if (!target || !getSkillAttribute())
        return;
    if (getAttackType() == 1 && (!m_PrimaryTarget || distance < m_PrimaryDistance)) {
        m_PrimaryTarget.reset(target);
        m_PrimaryDistance = distance;
    }
    if (!m_Targets->containsObject(target))
        m_Targets->addObject(target);
}

void Skill::clearTargets()
{
    m_Targets->removeAllObjects();
    m_PrimaryTarget.reset();
    m_PrimaryDistance = 0.0f;
}

bool Skill::hasTarget() const
{
    if (!getSkillAttribute())
        return false;
    if (m_Kind == 21)
        return m_ColdTimeLeft <= 0.0f;
    return m_Targets->count() != 0 || m_Kind == 14 || m_Kind == 15;
}

void Skill::perform(const CCPoint&, const CCPoint&, int, CCObject*, float)
{
    m_Performed = false;
}

void Skill::adjustDirection(const CCPoint& direction)
{
    int code = 2;
    if (direction.y > 0.1f)
        code = 1;
    else if (direction.y < -0.1f)
        code = 2;
    else if (direction.x < -0.1f)
        code = 4;
    else if (direction.x > 0.1f)
        code = 3;
    adjustDirection(code);
}

void Skill::adjustDirection(int direction)
{
    switch (direction) {
    case 1:
        setRotation(0);
        break;
    case 2:
        setRotation(180);
        break;
    case 3:
        setRotation(90);
        break;
    case 4:
        setRotation(-90);
        break;
    default:
        break;
    }
    setScaleX(direction == 4 ? -1.0f : 1.0f);
}

void Skill::setColdTime(Character* owner, float cut)
{
    m_ColdTimeLeft *= 1.0f - cut;
    FightDataManager::sharedDataManager()->addSkillCD(owner, saturatingCast<unsigned int>(m_ColdTimeLeft));
}
