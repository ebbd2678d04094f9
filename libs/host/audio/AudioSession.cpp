/*
 * Keeps the category and activation on one instance made on first use; both setters store their
 * value and report success.
 */
#include "host/audio/AudioSession.h"

namespace host {

AudioSession& AudioSession::shared()
{
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(Category category)
{
    m_category = category;
    return true;
}

bool AudioSession::setActive(bool active)
{
    m_active = active;
    return true;
}

} // namespace host
