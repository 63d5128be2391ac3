#pragma once
// The game's sounds, synthesised from a few notes (nothing to download or ship), and the sink that
// plays them through SDL's own audio device. Nothing of it costs the start: the device opens and
// the sounds are made on a worker once the first frame is on screen. Without an audio device the
// game stays silent and never fails.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/runtime/audio.h"
#include "engine/runtime/log.h"

namespace marbelo {

/// The names scenes give their audio sources: "click", "star", "heart", "level_complete",
/// "game_over", and the three star-reveal notes "star_1", "star_2", "star_3".
const std::vector<std::string>& sound_names();

/// One synthesised sound as 16-bit mono samples at `rate`; empty for an unknown name.
std::vector<int16_t> synthesise(std::string_view name, int rate);

class DeviceAudio final : public AudioSink {
public:
    static constexpr int rate = 44100;
    static constexpr size_t voices = 16;  // sounds heard at once; a new one takes the oldest voice

    /// Opens nothing yet (see start). Problems go to `log`, once each.
    explicit DeviceAudio(Log log);
    ~DeviceAudio() override;
    DeviceAudio(const DeviceAudio&) = delete;
    DeviceAudio& operator=(const DeviceAudio&) = delete;

    /// Opens the default audio device and makes the sounds on a worker; the game calls it once its
    /// first frame is shown. Sounds played before it are heard now.
    void start();
    void play(std::string_view sound) override;
    bool has_device() const { return device_ != 0; }
    /// Whether any sound is still playing.
    bool playing() const;

private:
    struct Sound {
        std::once_flag made;
        std::vector<int16_t> samples;  // mono
    };
    struct Voice {
        const Sound* sound = nullptr;
        size_t at = 0;
        Uint64 began = 0;  // which voice is oldest
    };

    static void mix(void* self, Uint8* stream, int bytes);
    /// The samples of sound `index`, made here unless the worker made them already.
    const Sound& sound(size_t index);
    void start_voice(size_t index);

    Log log_;
    bool started_ = false;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<Sound[]> sounds_;  // one for each of sound_names()
    std::array<Voice, voices> voices_{};
    Uint64 voices_started_ = 0;
    std::vector<size_t> early_;  // played before start
    std::thread worker_;
    std::vector<std::string> unknown_reported_;
};

}  // namespace marbelo
