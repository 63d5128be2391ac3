#pragma once
// Where played sounds go: the audio device in the game, a list in the console and tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/recent_lines.h"

namespace marbelo {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(std::string_view sound) = 0;
};

/// Remembers what was played, for the console's `print sounds` and for tests: the latest
/// kRecentKept sounds, oldest first.
class RecordingAudio final : public AudioSink {
public:
    void play(std::string_view sound) override { add_recent(played, dropped, sound); }
    std::vector<std::string> played;
    size_t dropped = 0;  // sounds played before the first one `played` still holds
};

}  // namespace marbelo
