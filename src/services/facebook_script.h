#pragma once
// The Facebook buttons: log-in and log-out, sharing the game's site with a screenshot kept on
// the device, a game request, an invite, and the friends who play shown in a label.
#include "core/fields.h"

namespace marbelo {

class Facebook_Script : public Component {
public:
    static constexpr const char* share_title = "Check it out!";
    static constexpr const char* share_description = "Available on App & Play Store";
    static constexpr const char* request_message = "Hey! Come and play this awesome game!";
    static constexpr const char* request_title = "Marbelo";
    static constexpr const char* friends_path = "/me/friends";

    ObjectRef FriendsText;  // the label of the friends who play

    /// Initialises the network when the scene is built (or reports the app active again).
    void awake() override;
    static ComponentType describe();

    // Button operations.
    void FacebookLogin();
    void FacebookLogout();
    void FacebookShare();
    void FacebookGameRequest();
    void FacebookInvite();
    void GetFriendsPlayingThisGame();

private:
    void show_friends(const std::string& raw_response);
};

/// The read permissions asked at log-in, in this order.
const std::vector<std::string>& read_permissions();
/// "Screenshot" + the local date and time as dd-MM-yyyy-HH-mm-ss + ".png".
std::string screenshot_name(const LocalTime& time);

}  // namespace marbelo
