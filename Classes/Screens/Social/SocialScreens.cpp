/*
 * Registers the social screens with the flow: three panels under class-name keys, each built by
 * its control(), which may return null. It also sets callbacks for the announcement list, a single
 * notice and the gift-code dialog.
 */
#include "Screens/Social/SocialScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/GonggaoControl.h"
#include "Screens/Social/LipinDuihuanControl.h"
#include "Screens/Social/MessageTableControl.h"
#include "Screens/Social/RewardTableControl.h"

void installSocialScreens(FlowScreens& screens)
{
    screens.panels["FriendTableControl"] = []() -> TransitionDelegate* { return FriendTableControl::control(); };
    screens.panels["RewardTableControl"] = []() -> TransitionDelegate* { return RewardTableControl::control(); };
    screens.panels["MessageTableControl"] = []() -> TransitionDelegate* { return MessageTableControl::control(); };
    // Shows nothing when the popup cannot be made.
    screens.showAnnouncements = [](const GonggaoControlModel& model) {
        if (GonggaoControl* popup = GonggaoControl::control()) {
            popup->updateGonggaoList(model);
            popup->show();
        }
    };
    // Tag and responder are set before the popup shows, and the text after. Returns null when no
    // popup could be made, otherwise the popup for the caller to keep.
    screens.showNotice = [](const std::string& text, GonggaoControlResponder* responder, int tag) -> cc::CCNode* {
        GonggaoControl* popup = GonggaoControl::control();
        if (!popup)
            return nullptr;
        popup->setTag(tag);
        popup->setResponder(responder);
        popup->show();
        popup->updateGonggao(text.c_str());
        return popup;
    };
    screens.showGiftCodeScreen = [] {
        if (LipinDuihuanControl* dialog = LipinDuihuanControl::control())
            dialog->show();
    };
}
