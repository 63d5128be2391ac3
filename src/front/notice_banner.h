#pragma once
// One line for the player across the top of the screen (the save file was repaired, progress
// cannot be saved): shown for a few seconds over whatever the game draws, then gone.
#include <SDL.h>

#include <string>

namespace marbelo {

class TextCache;

class NoticeBanner {
public:
    /// Shows `line` for `seconds` of real time, replacing any line shown before.
    void show(std::string line, float seconds = 8.0f);
    /// Counts down the time the line has left.
    void advance(float real_dt);
    /// Draws the line, if any, centred in a dark band at the top of a `width` x `height` target.
    void draw(SDL_Renderer* renderer, TextCache& text, int width, int height) const;
    const std::string& line() const { return line_; }

private:
    std::string line_;
    float seconds_left_ = 0.0f;
};

}  // namespace marbelo
