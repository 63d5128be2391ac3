#pragma once
// Application services of the platform: links, quitting, the screen, the clock, the log.
#include <string>
#include <string_view>

namespace marbelo {

struct LocalTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void open_url(std::string_view url) = 0;
    virtual void quit() = 0;
    virtual void keep_screen_awake() = 0;
    /// Saves the current frame as a PNG file named `file_name` in the game's data folder.
    virtual void capture_screen(std::string_view file_name) = 0;
    virtual LocalTime local_time() const = 0;
    virtual void log(std::string_view line) = 0;
    /// While a field takes typing: the platform's text entry is on (a phone's on-screen
    /// keyboard shows). Where there is none, nothing happens.
    virtual void want_text(bool on) { (void)on; }
};

}  // namespace marbelo
