#pragma once
// The console's player: named keys, pad buttons and window events handed to the same
// PlayerControls the game window uses, on the console's 1280x720 screen.
#include <functional>

#include "engine/console/console.h"
#include "front/notice_banner.h"
#include "front/player_controls.h"
#include "front/scene_renderer.h"

namespace marbelo {

class ScriptedPlayer final : public ConsolePlayer {
public:
    static constexpr int width = 1280;
    static constexpr int height = 720;

    explicit ScriptedPlayer(Game& game) : game_(game), controls_(game) {}

    bool key(const std::string& name, std::string& error) override;
    bool pad(const std::string& name, std::string& error) override;
    bool window(const std::string& change, std::string& error) override;
    bool pointer(const std::string& phase, float x, float y, std::string& error) override;
    std::string focus() override;
    std::string drop(const std::string& file) override;
    std::string notice() override { return notice_.line(); }
    void before_frame() override;

    /// What imports a dropped file (none: a drop is refused with a notice saying so).
    void set_drop(std::function<std::string(const std::string&)> drop) { drop_ = std::move(drop); }
    /// Shows a line as the window's notice does, for as long (in the script's frames' time).
    void show_notice(const std::string& line) { notice_.show(line); }

    /// What a screenshot shows of the keys: the ring and a list the keys opened.
    PointerState shown();

private:
    View view();

    Game& game_;
    PlayerControls controls_;
    ObjectRef pressed_;  // the widget the pointer went down on
    NoticeBanner notice_;
    std::function<std::string(const std::string&)> drop_;
};

}  // namespace marbelo
