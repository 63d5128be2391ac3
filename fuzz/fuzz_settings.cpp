// Any bytes as a player's settings.json, read over the shipped settings as the game reads it. A
// crash, a sanitizer report, an address left in the settings that its rule refuses (a user name,
// plain http elsewhere than 127.0.0.1), a number of seconds out of its range, or a line that does
// not name the file, is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/game_settings.h"
#include "engine/services/web_address.h"

namespace {

using marbelo::AddressUse;

bool fits(const std::string& address, AddressUse use) { return marbelo::address_problem(address, use).empty(); }

bool within(float seconds, float low, float high) { return std::isfinite(seconds) && seconds >= low && seconds <= high; }

const marbelo::GameSettings& shipped() {
    static const marbelo::GameSettings settings =
        marbelo::load_game_settings(MARBELO_SOURCE_ASSETS, {}, true, [](const std::string&) {});
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    marbelo::GameSettings s = shipped();
    bool lines_named_the_file = true;
    marbelo::apply_settings_text(text, "settings.json", s, [&](const std::string& line) {
        lines_named_the_file = lines_named_the_file && line.rfind("settings.json: ", 0) == 0;
    });
    bool addresses_fit = fits(s.links.web_site, AddressUse::Link) && fits(s.links.picture, AddressUse::Link) &&
                         fits(s.links.app_store, AddressUse::Link) && fits(s.facebook.dialog_base, AddressUse::Base) &&
                         fits(s.facebook.graph_base, AddressUse::Base) && fits(s.facebook.redirect, AddressUse::Redirect);
    bool seconds_fit = within(s.ads.video_seconds, 1, 120) && within(s.ads.load_seconds, 0, 600) &&
                       within(s.facebook.login_timeout_seconds, 5, 3600) &&
                       within(s.facebook.request_timeout_seconds, 1, 120);
    if (!lines_named_the_file || !addresses_fit || !seconds_fit) __builtin_trap();
    return 0;
}
