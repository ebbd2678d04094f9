/*
 * Checks the client's request-parameter and task-result records with no network involved. Each
 * parameter's printParam output is captured from the log and compared line by line.
 * BindAccountTaskParameter's share-platform mapping is checked for platform values 0 through 6.
 * NetworkTaskResult is filled through setResult and through setErrorInfo, and the test reads back
 * how a plain failure, a refusal carrying an error object, and an empty success appear through its
 * accessors.
 */
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Network/NetworkError.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include <gtest/gtest.h>

namespace {

// Returns only the lines printParam logs while the LogCapture created just before the call is
// alive. A fresh capture for each call keeps each expectation to one parameter's output.
std::string printed(NetworkTaskParameter& parameter)
{
    testsupport::LogCapture log;
    parameter.printParam();
    return log.text;
}

TEST(TaskParameterTest, PrintedLines)
{
    AddFriendsTaskParameter added;
    // The largest uint64_t value must print in full, with no truncation and no sign.
    added.uid = 18446744073709551615ull;
    EXPECT_EQ(printed(added),
              "Engine: message id:0\nEngine: friend operation:18446744073709551615\nEngine: message request id:0\n");

    // Box types 1 to 3 each put their own name into the single line.
    const std::pair<int, const char*> boxes[] = {{1, "none"}, {2, "normal"}, {3, "senior"}};
    for (const auto& box : boxes) {
        OpenJinnangParameter jinnang;
        jinnang.type = box.first;
        EXPECT_EQ(printed(jinnang), std::string("Engine: open ") + box.second + " Jinnang\n");
    }

    SendPowerTaskParameter none;
    // An empty list prints only the heading line. Two uids print one line each below the heading,
    // in list order.
    EXPECT_EQ(printed(none), "Engine: Send Power to Friends:\n");
    ReceivePowerTaskParameter two;
    two.uids = {5, 9};
    EXPECT_EQ(printed(two), "Engine: Receive Power from Friends:\nEngine: 5\nEngine: 9\n");

    JWCFinishParameter lost;
    lost.challengeId = 3;
    EXPECT_EQ(printed(lost), "Engine: Challenge(3) Lose\n");

    // The uid is the sign-in credential: its tail at most.
    BindAccountTaskParameter bind;
    bind.platform = QUV_PLATFORM_WEIBO;
    bind.uid = "A1B2C3D4-0000-4000-8000-00000000BEEF";
    bind.force = true;
    EXPECT_EQ(printed(bind), "Engine: BindAccount:\nEngine: platform:5, uid:****BEEF, force:1\n");
    // The five-character "short" prints the mask with no tail. The last four characters appear
    // only for a longer uid, as the dashed one above shows.
    bind.uid = "short";
    EXPECT_EQ(printed(bind), "Engine: BindAccount:\nEngine: platform:5, uid:****, force:1\n");
}

TEST(TaskParameterTest, SocialSharePlatforms)
{
    // Indexed by platform value. Only 2, 3 and 5 map to a share platform (2, 0 and 1
    // respectively); every other value gives -1.
    const int expected[] = {-1, -1, 2, 0, -1, 1, -1};
    for (int platform = 0; platform <= 6; ++platform) {
        BindAccountTaskParameter parameter;
        parameter.platform = static_cast<QUV_PLATFORM>(platform);
        EXPECT_EQ(parameter.getSocialSharePlatform(), expected[platform]) << platform;
    }
}

TEST(TaskResultTest, TypedAndNumberedOutcomes)
{
    // setResult with a plain code fills only the error. The status code stays 0, and a code of 401
    // still does not report the session as invalidated.
    NetworkTaskResult typed;
    typed.setResult(false, 401);
    EXPECT_TRUE(typed.isFailed());
    EXPECT_EQ(typed.getError().kind, NetworkError::kFailed);
    EXPECT_EQ(typed.getError().code, 401);
    EXPECT_EQ(typed.getStatusCode(), 0);
    EXPECT_FALSE(typed.isSessionInvalidated());

    NetworkErrorInfo info;
    info.status = 403;
    info.code = 1;
    info.description = "x";
    info.subCode = 4015;
    info.subDescription = "y";
    NetworkTaskResult refused;
    // setErrorInfo turns the HTTP status into the error code. getErrorCode returns the subCode,
    // and the sub-description is kept exactly as given.
    refused.setErrorInfo(false, info);
    EXPECT_TRUE(refused.isFailed());
    EXPECT_EQ(refused.getError().kind, NetworkError::kFailed);
    EXPECT_EQ(refused.getError().code, 403);
    EXPECT_EQ(refused.getStatusCode(), 403);
    EXPECT_EQ(refused.getErrorCode(), 4015);
    EXPECT_EQ(refused.getSubErrorDescription(), "y");

    // A fresh NetworkErrorInfo drops the earlier codes, so this 204 success reports subCode 0.
    info = NetworkErrorInfo();
    info.status = 204;
    NetworkTaskResult empty;
    empty.setErrorInfo(true, info);
    EXPECT_FALSE(empty.isFailed());
    EXPECT_EQ(empty.getError().kind, NetworkError::kNoError);
    EXPECT_EQ(empty.getStatusCode(), 204);
    EXPECT_EQ(empty.getErrorCode(), 0);

    // Only status 401 marks the session invalidated, and only 410 marks the version unsupported.
    for (int status : {401, 410}) {
        info.status = status;
        NetworkTaskResult result;
        result.setErrorInfo(false, info);
        EXPECT_EQ(result.isSessionInvalidated(), status == 401);
        EXPECT_EQ(result.isVersionUnsupported(), status == 410);
    }

    NetworkError error;
    // The title comes first, then a line naming the code.
    error.code = 500;
    EXPECT_EQ(error.getErrorWithTitle("T"), "T\nNetworkError(500)");
}

} // namespace
