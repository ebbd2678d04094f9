// The two utilities that reach the game-server client live beside it, so that the helpers
// stay below the network layer.
#include "Helper/QuvUtils.h"
#include "Network/JsonEngine.h"
#include "Network/QuvHttpClient.h"

void QuvUtils::initChannelInfo()
{
    JsonEngine::loadChannelFile();
}

void QuvUtils::clearCookie(std::string path)
{
    // Through the transport, so that a transfer in flight cannot restore the session.
    QuvHttpClient::emptyCookieJar(path);
}
