// Draws the title screen's lines of text into pictures (scripts/draw-text runs it): the lines the
// first scene of the build list shows in its first frame at the default window's size, rendered
// by the font as the game renders them, with their index, which names the pictures that frame
// shows too. The game then shows its first frame without loading SDL2_ttf, and decodes its
// pictures while the window opens.
//
//   marbelo_draw_text ASSETS_DIR     writes ASSETS_DIR/text/
#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "front/drawn_lines.h"
#include "front/front_end.h"
#include "front/scene_renderer.h"

int main(int argc, char** argv) {
    using namespace marbelo;
    if (argc != 2) {
        std::cerr << "usage: marbelo_draw_text ASSETS_DIR\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    std::string error;
    auto list = BuildList::load(assets, error);
    if (!list) {
        std::cerr << "marbelo_draw_text: " << error << '\n';
        return 1;
    }
    HeadlessGame headless(std::move(*list));
    Game& game = headless.game;
    std::vector<std::string> errors;
    if (!game.open_now(0, errors)) {
        for (const auto& e : errors) std::cerr << "marbelo_draw_text: " << e << '\n';
        return 1;
    }
    const FrontOptions window;  // the size a game window opens at
    std::vector<TextLine> lines = label_lines(game, make_view(game, window.width, window.height));
    const std::filesystem::path out = assets / "text";
    if (!draw_lines(out, MARBELO_FONT_PATH, lines, shown_pictures(game), error)) {
        std::cerr << "marbelo_draw_text: " << error << '\n';
        return 1;
    }
    for (const auto& [text, pixels] : lines) std::cout << "text: " << text << " at " << pixels << " pixels\n";
    return 0;
}
