#include "services/facebook_script.h"

#include <cstdio>

#include "services/friends_list.h"

namespace marbelo {

ComponentType Facebook_Script::describe() {
    return make_type<Facebook_Script>("Facebook_Script", {field("FriendsText", &Facebook_Script::FriendsText)},
                                      {
                                          operation("FacebookLogin", &Facebook_Script::FacebookLogin),
                                          operation("FacebookLogout", &Facebook_Script::FacebookLogout),
                                          operation("FacebookShare", &Facebook_Script::FacebookShare),
                                          operation("FacebookGameRequest", &Facebook_Script::FacebookGameRequest),
                                          operation("FacebookInvite", &Facebook_Script::FacebookInvite),
                                          operation("GetFriendsPlayingThisGame",
                                                    &Facebook_Script::GetFriendsPlayingThisGame),
                                      });
}

const std::vector<std::string>& read_permissions() {
    static const std::vector<std::string> permissions{"public_profile", "email", "user_friends"};
    return permissions;
}

std::string screenshot_name(const LocalTime& t) {
    char date[64];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d-%02d-%02d-%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return std::string("Screenshot") + date + ".png";
}

void Facebook_Script::awake() {
    SocialNetwork& network = world().social();
    if (network.is_initialized()) {
        network.activate_app();
        return;
    }
    // The callbacks use the game, not this component: they may come after its scene is gone.
    World& w = world();
    network.init(
        [&w] {
            if (w.social().is_initialized()) w.social().activate_app();
            else w.log("Couldn't initialize");
        },
        [&w](bool game_shown) { w.set_time_scale(game_shown ? 1.0f : 0.0f); });
}

void Facebook_Script::FacebookLogin() { world().social().log_in_with_read_permissions(read_permissions()); }

void Facebook_Script::FacebookLogout() { world().social().log_out(); }

void Facebook_Script::FacebookShare() {
    // The screenshot stays on the device; the share carries only the link.
    world().app().capture_screen(screenshot_name(world().app().local_time()));
    FacebookLogin();
    const GameLinks& links = world().links();
    world().social().share_link(links.web_site, share_title, share_description, links.picture);
}

void Facebook_Script::FacebookGameRequest() { world().social().app_request(request_message, "", request_title); }

void Facebook_Script::FacebookInvite() { world().social().app_invite(world().links().app_store); }

void Facebook_Script::GetFriendsPlayingThisGame() {
    ComponentRef<Facebook_Script> self(this);
    world().social().graph_query(friends_path, GraphMethod::Get, [self](const std::string& raw) {
        if (Facebook_Script* script = self.get()) script->show_friends(raw);
    });
}

void Facebook_Script::show_friends(const std::string& raw_response) {
    bool cut = false;
    auto label = friends_label(world().read_json(raw_response), &cut);
    if (!label) return;
    if (cut) world().log("Facebook_Script: friends' names too long for the label; cut to fit");
    set_label(FriendsText.get(), *label);
}

}  // namespace marbelo
