/*
 * Sets a request's callback and observer; a new request starts with an unknown type and neither
 * set.
 */
#include "Network/QuvHttpRequest.h"

#include "Network/TargetBase.h"

QuvHttpRequest::QuvHttpRequest()
    : m_requestType(kHttpUnknown), m_selector(nullptr), m_userData(nullptr), m_observer(nullptr),
      m_observerSerial(0), m_messageType(0)
{
}

QuvHttpRequest::~QuvHttpRequest() {}

void QuvHttpRequest::setResponseCallback(cc::CCObject* target, SEL_HttpResponse selector)
{
    m_target.reset(target);
    m_selector = selector;
}

void QuvHttpRequest::setObserver(TargetBase* observer, int messageType)
{
    m_observer = observer;
    // A null observer stores serial 0 instead of calling targetSerial.
    m_observerSerial = observer ? observer->targetSerial() : 0;
    m_messageType = messageType;
}
