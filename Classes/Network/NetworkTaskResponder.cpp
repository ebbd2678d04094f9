/*
 * A destroyed responder removes itself from the shared NetworkManager. The base handler ignores
 * results.
 */
#include "Network/NetworkTaskResponder.h"

#include "Network/NetworkManager.h"

NetworkTaskResponder::~NetworkTaskResponder() { NetworkManager::sharedManager()->removeResponder(this); }

void NetworkTaskResponder::networkTaskDidFinished(NetworkTask*, NetworkTaskResult*) {}
