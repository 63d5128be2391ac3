#pragma once
// The game's sounds, synthesised at start-up (nothing to download or ship), and the SDL2_mixer
// sink that plays them. Without an audio device the game stays silent and never fails.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"

namespace marbelo {

/// The names scenes give their audio sources: "click", "star", "heart", "level_complete",
/// "game_over", and the three star-reveal notes "star_1", "star_2", "star_3".
const std::vector<std::string>& sound_names();

/// One synthesised sound as 16-bit mono samples at `rate`; empty for an unknown name.
std::vector<int16_t> synthesise(std::string_view name, int rate);

class MixerAudio final : public AudioSink {
public:
    static constexpr int rate = 44100;

    /// Opens the default audio device; when there is none the sink plays nothing. Problems go
    /// to `log`, once each.
    explicit MixerAudio(Log log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(std::string_view sound) override;
    bool has_device() const { return open_; }
    /// Whether any sound is still playing.
    bool playing() const;

private:
    Log log_;
    bool open_ = false;
    bool subsystem_ = false;
    std::map<std::string, std::vector<int16_t>, std::less<>> samples_;  // stereo, kept for the chunks
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::vector<std::string> unknown_reported_;
};

}  // namespace marbelo
