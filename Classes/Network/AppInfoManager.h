#pragma once

#include <string>

// The distribution channel of this build, set once at start-up from "channel.json" and
// sent with every request.
class AppInfoManager {
public:
    static AppInfoManager* getInstance();

    void setChannelID(const char* channelID) { m_channelID = channelID ? channelID : ""; }
    std::string getChannelID() const { return m_channelID; }

private:
    AppInfoManager() {}

    std::string m_channelID;
};
