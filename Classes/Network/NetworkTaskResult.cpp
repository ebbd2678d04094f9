#include "Network/NetworkTaskResult.h"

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
