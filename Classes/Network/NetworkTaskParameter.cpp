/*
 * Writes each task parameter's arguments to the debug log through CCLog, one printParam per record
 * type. NetworkTask::start calls it before the operation begins. Record ids are printed as
 * unsigned long long, and the two id-list records share one helper.
 */
#include "Network/NetworkTaskParameter.h"

#include "Network/LogMask.h"
#include "platform/CCCommon.h"

using cc::CCLog;

namespace {

// Logs the heading alone and then one id per line, so an empty list leaves only the heading in the
// log.
void printIds(const char* heading, const std::vector<uint64_t>& ids)
{
    CCLog("%s", heading);
    for (uint64_t id : ids)
        CCLog("%llu", static_cast<unsigned long long>(id));
}

} // namespace

void BindAccountTaskParameter::printParam()
{
    // The uid is the account's only sign-in credential.
    CCLog("BindAccount:");
    // The uid passes through maskForLog before printing, and force prints as 0 or 1.
    CCLog("platform:%d, uid:%s, force:%d", static_cast<int>(platform), maskForLog(uid).c_str(), force ? 1 : 0);
}

int BindAccountTaskParameter::getSocialSharePlatform() const
{
    // Game Center gives 0, Weibo gives 1 and QQ gives 2. Any other platform gives -1, including
    // the QUV_PLATFORM_AD default of an unset record.
    switch (platform) {
    case QUV_PLATFORM_GAMECENTER:
        return 0;
    case QUV_PLATFORM_QQ:
        return 2;
    case QUV_PLATFORM_WEIBO:
        return 1;
    default:
        return -1;
    }
}

void SearchPlayersTaskParameter::printParam() { CCLog("search players:%s", nickname.c_str()); }

void AddFriendsTaskParameter::printParam()
{
    CCLog("message id:%d", messageId);
    CCLog("friend operation:%llu", static_cast<unsigned long long>(uid));
    CCLog("message request id:%d", requestId);
}

void GetFriendDetailInfoTaskParameter::printParam()
{
    CCLog("get friend detail info:%llu", static_cast<unsigned long long>(uid));
}

void UpdateSettingsTaskParameter::printParam() { CCLog("update settings"); }

void SendPowerTaskParameter::printParam() { printIds("Send Power to Friends:", uids); }

void ReceivePowerTaskParameter::printParam() { printIds("Receive Power from Friends:", uids); }

void AcceptSystemRewardTaskParameter::printParam()
{
    CCLog("accept system reward:%llu", static_cast<unsigned long long>(awardId));
}

void JWCStartParameter::printParam()
{
    CCLog("*** start JWC ***");
    CCLog("target UID:%llu", static_cast<unsigned long long>(uid));
    CCLog("target type:%d", type);
    CCLog("target rank:%d", rank);
}

void JWCFinishParameter::printParam()
{
    CCLog("Challenge(%llu) %s", static_cast<unsigned long long>(challengeId), win ? "Win" : "Lose");
}

void GetComputerPlayerDetailInfoParameter::printParam()
{
    CCLog("get computer player detail info:%llu", static_cast<unsigned long long>(npcId));
}

void OpenJinnangParameter::printParam()
{
    // Type 3 prints senior and 2 prints normal. Every other value, such as the default 0, prints
    // none.
    CCLog("open %s Jinnang", type == 3 ? "senior" : type == 2 ? "normal" : "none");
}

void DeleteSystemMessageParameter::printParam() { CCLog("delete system message:%d", messageId); }

void GetJXLGroupTableParameter::printParam() { CCLog("get JXL group:%d", group); }

void ActivateJXLGroupParameter::printParam()
{
    CCLog("activate JXL group:%llu, force:%d", static_cast<unsigned long long>(groupId), force ? 1 : 0);
}
