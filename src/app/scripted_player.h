#pragma once
// The console's player: named keys, pad buttons and window events handed to the same
// PlayerControls the game window uses, on the console's 1280x720 screen.
#include "engine/console/console.h"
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
    void before_frame() override { controls_.frame(view()); }

    /// What a screenshot shows of the keys: the ring and a list the keys opened.
    PointerState shown();

private:
    View view();

    Game& game_;
    PlayerControls controls_;
    ObjectRef pressed_;  // the widget the pointer went down on
};

}  // namespace marbelo
