/*
 * Builds a response that keeps its request, starting unsuccessful with status kNotSent.
 */
#include "Network/QuvHttpResponse.h"

#include "Network/QuvHttpRequest.h"

QuvHttpResponse::QuvHttpResponse(QuvHttpRequest* request) : m_request(request), m_succeed(false), m_statusCode(kNotSent) {}

QuvHttpResponse::~QuvHttpResponse() {}
