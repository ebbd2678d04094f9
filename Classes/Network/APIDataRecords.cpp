/*
 * Maps record fields between codes and names: codeOfName gives a name's position in a list, and
 * the describers and resets give the records' texts and defaults.
 */
#include "Network/APIDataRecords.h"

int codeOfName(const std::string& text, std::initializer_list<const char*> names, int first, int otherwise)
{
    // The first name gives first and each later name the next code; a name not in the list gives
    // otherwise.
    int code = first;
    for (const char* name : names) {
        if (text == name)
            return code;
        ++code;
    }
    return otherwise;
}

std::string OpenNewAnabasisRP::getGameDegreeDescription() const
{
    switch (degree) {
    case 1:
        return "normal";
    case 2:
        return "hard";
    default:
        return std::string();
    }
}

std::string FinishAnabasisRP::getResultDescription() const
{
    static const char* const kResults[] = {"miss", "skip", "good", "perfect"};
    // result 3 gives "good"; values outside 1 to 4 give an empty string.
    return result >= 1 && result <= 4 ? kResults[result - 1] : std::string();
}

// "silvers" gives 2, "golds" 3 and anything else 1.
int Stuff::getType(std::string& text) { return codeOfName(text, {"silvers", "golds"}, 2, 1); }

// "championship" gives 1, "challenge" 2, "alpha" 3 and anything else 0.
int PlayerAwardInfo::getType(std::string& text) { return codeOfName(text, {"championship", "challenge", "alpha"}, 1, 0); }

void ChallengePlayerInfos::reset()
{
    remainTimes = 0;
    top.clear();
    front.clear();
    back.clear();
    self = ChallengePlayerInfo();
}

void Message::reset()
{
    message_uid = 0;
    // After a reset the type and sub-type start at 1, not 0.
    type = 1;
    sub_type = 1;
    create_at = 0;
    friendData = FriendMessageData();
    challengeData = ChallengeMessageData();
}
