#pragma once

#include <json/value.h>

// Where the campaign finish request takes the battle record from: the battle's
// recorder, which registers itself with QuvAPIHelper::setFightDataSource.
class FightDataSource {
public:
    virtual ~FightDataSource() {}
    // A JSON string holding the compressed, encoded battle record, or null.
    virtual Json::Value toJson() = 0;
};
