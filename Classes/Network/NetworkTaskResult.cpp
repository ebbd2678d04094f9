#include "Network/NetworkTaskResult.h"

#include "Network/QuvHttpResponse.h"

void NetworkTaskResult::setResult(bool ok, int code)
{
    m_failed = !ok;
    m_error.kind = ok ? NetworkError::kNoError : NetworkError::kFailed;
    m_error.code = code;
    m_unreadable = !ok && code == 200;
}

void NetworkTaskResult::setErrorInfo(bool ok, const NetworkErrorInfo& info)
{
    m_failed = !ok;
    m_error.kind = ok ? NetworkError::kNoError : NetworkError::kFailed;
    m_error.code = info.status;
    m_error.info = info;
    m_unreadable = !ok && info.status == 200;
}

bool NetworkTaskResult::mayHaveApplied() const
{
    const int code = m_error.code;
    return m_error.changesServerState &&
           (code == QuvHttpResponse::kAnswerLost || (code == 200 && m_unreadable));
}
