#pragma once
// Where played sounds go: the audio device in the game, a list in the console and tests.
#include <string>
#include <string_view>
#include <vector>

namespace marbelo {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(std::string_view sound) = 0;
};

/// Remembers what was played, for the console's `print sounds` and for tests.
class RecordingAudio final : public AudioSink {
public:
    void play(std::string_view sound) override { played.emplace_back(sound); }
    std::vector<std::string> played;
};

}  // namespace marbelo
