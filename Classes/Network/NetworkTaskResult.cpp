/*
 * Records whether a task's request failed and with which code, and works out from that code
 * whether the server may have applied the request.
 */
#include "Network/NetworkTaskResult.h"

#include "Network/QuvHttpResponse.h"

void NetworkTaskResult::setResult(bool ok, int code)
{
    m_failed = !ok;
    m_error.kind = ok ? NetworkError::kNoError : NetworkError::kFailed;
    m_error.code = code;
}

void NetworkTaskResult::setErrorInfo(bool ok, const NetworkErrorInfo& info)
{
    m_failed = !ok;
    m_error.kind = ok ? NetworkError::kNoError : NetworkError::kFailed;
    m_error.code = info.status;
    m_error.info = info;
}

// The range is inclusive: 200 and 299 count, 300 does not.
bool NetworkTaskResult::serverSaidDone() const { return m_error.code >= 200 && m_error.code <= 299; }

bool NetworkTaskResult::mayHaveApplied() const
{
    // For example, a state-changing request answered 204 with no markApplied gives true. The same
    // request answered 500 gives false, as does any reply once markApplied has run.
    return m_error.changesServerState && !m_applied &&
           (m_error.code == QuvHttpResponse::kAnswerLost || serverSaidDone());
}
