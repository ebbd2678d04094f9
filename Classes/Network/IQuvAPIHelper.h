#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "Network/APIDataRecords.h"
#include "Network/NetworkErrorInfo.h"
#include "Network/QuvMessageType.h"
#include "Network/TargetBase.h"

// What the API client calls back: a typed callback per named operation, each with
// (ok, HTTP status) and the reply's record, and the generic result of the numbered
// operations. ok is true for a status of 200 to 299 whose reply could be read. Every
// callback does nothing unless overridden; pointers are valid only during the call.
class IQuvAPIHelper : public virtual TargetBase {
public:
    ~IQuvAPIHelper() override {}

    virtual void QuvCallbackSignIn(bool, int, std::string /*uid*/) {}
    virtual void QuvCallbackCheckNickNameAvailable(bool, int, bool /*available*/) {}
    virtual void QuvCallbackCreateAccount(bool, int, std::string /*uid*/, bool) {}
    virtual void QuvCallbackGetAccountBaseInfo(bool, int, std::map<std::string, std::string>) {}
    virtual void QuvCallbackUploadAccountData(bool, int) {}
    // The response's own body bytes, whatever the status.
    virtual void QuvCallbackGetAccountData(bool, int, std::vector<char>* /*data*/) {}
    virtual void QuvCallbackBind(bool, int) {}
    virtual void QuvCallbackUpdateSettings(bool, int) {}
    virtual void QuvCallbackGetSettings(bool, int, SettingsData) {}
    virtual void QuvCallbackGetPredefinedNickname(bool, int, std::string /*nickname*/) {}
    virtual void QuvCallbackDeleteMessage(bool, int) {}
    virtual void QuvCallbackSubmitCharactersListOpened(bool, int) {}
    virtual void QuvCallbackActivateGroup(bool, int) {}

    // Numbered operations: the status with the error object of a failed reply, and the
    // parsed reply (a null value for an empty body).
    virtual void QuvCallbackResult(bool /*ok*/, NetworkErrorInfo* /*info*/, QuvMessageType, Json::Value* /*reply*/) {}
};
