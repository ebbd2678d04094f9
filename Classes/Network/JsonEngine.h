#pragma once

// Reads the resource file "channel.json" into the AppInfoManager.
class JsonEngine {
public:
    // False when the file is missing or not JSON; an object's "channelID" text becomes
    // the channel id (any other root stores nothing and still succeeds).
    static bool loadChannelFile();
};
