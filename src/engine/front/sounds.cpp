#include "engine/front/sounds.h"
#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace marbelo {

namespace {

constexpr float pi = 3.14159265358979f;

struct Note {
    float frequency;  // Hz
    float start;      // seconds from the sound's start
    float length;     // seconds
    float volume;     // 0..1
};

/// Notes with a quick attack and an exponential fall, in sine with a little octave shimmer.
std::vector<int16_t> render(const std::vector<Note>& notes, int rate) {
    float end = 0.0f;
    for (const Note& n : notes) end = std::max(end, n.start + n.length);
    std::vector<float> mix(static_cast<size_t>(end * static_cast<float>(rate)) + 1, 0.0f);
    for (const Note& n : notes) {
        size_t first = static_cast<size_t>(n.start * static_cast<float>(rate));
        size_t count = static_cast<size_t>(n.length * static_cast<float>(rate));
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            float t = static_cast<float>(i) / static_cast<float>(rate);
            float attack = std::min(1.0f, t / 0.005f);
            float fall = std::exp(-5.0f * t / n.length);
            float wave = std::sin(2.0f * pi * n.frequency * t) + 0.25f * std::sin(4.0f * pi * n.frequency * t);
            mix[first + i] += n.volume * attack * fall * wave;
        }
    }
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(mix[i], -1.0f, 1.0f) * 26000.0f);
    return out;
}

std::vector<Note> notes_of(std::string_view name) {
    // Pitches of C major: C5 523, E5 659, G5 784, C6 1047, E6 1319, G6 1568.
    if (name == "click") return {{1400.0f, 0.0f, 0.04f, 0.5f}};
    if (name == "star") return {{1319.0f, 0.0f, 0.09f, 0.45f}, {1568.0f, 0.07f, 0.16f, 0.45f}};
    if (name == "heart") return {{523.0f, 0.0f, 0.12f, 0.4f}, {659.0f, 0.09f, 0.12f, 0.4f}, {784.0f, 0.18f, 0.25f, 0.4f}};
    if (name == "level_complete")
        return {{523.0f, 0.0f, 0.2f, 0.4f}, {659.0f, 0.15f, 0.2f, 0.4f}, {784.0f, 0.3f, 0.2f, 0.4f},
                {1047.0f, 0.45f, 0.6f, 0.45f}};
    if (name == "game_over")
        return {{392.0f, 0.0f, 0.25f, 0.45f}, {330.0f, 0.22f, 0.25f, 0.45f}, {262.0f, 0.44f, 0.6f, 0.5f}};
    if (name == "star_1") return {{784.0f, 0.0f, 0.35f, 0.45f}};
    if (name == "star_2") return {{988.0f, 0.0f, 0.35f, 0.45f}};
    if (name == "star_3") return {{1175.0f, 0.0f, 0.45f, 0.45f}};
    return {};
}

}  // namespace

const std::vector<std::string>& sound_names() {
    static const std::vector<std::string> names = {"click",  "star",   "heart",  "level_complete",
                                                   "game_over", "star_1", "star_2", "star_3"};
    return names;
}

std::vector<int16_t> synthesise(std::string_view name, int rate) {
    auto notes = notes_of(name);
    if (notes.empty() || rate <= 0) return {};
    return render(notes, rate);
}

MixerAudio::MixerAudio(Log log) : log_(std::move(log)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_(std::string("no audio (") + SDL_GetError() + "); the game plays silent");
        return;
    }
    subsystem_ = true;
    // No format changes allowed: SDL converts, so the samples below are always right.
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        log_(std::string("no audio device (") + Mix_GetError() + "); the game plays silent");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(16);
    for (const std::string& name : sound_names()) {
        auto mono = synthesise(name, rate);
        std::vector<int16_t> stereo(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
        auto& kept = samples_[name] = std::move(stereo);
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(kept.data()),
                                             static_cast<Uint32>(kept.size() * sizeof(int16_t)));
        if (chunk) chunks_[name] = chunk;
    }
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::play(std::string_view sound) {
    if (!open_) return;
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) {
        if (std::find(unknown_reported_.begin(), unknown_reported_.end(), sound) == unknown_reported_.end()) {
            unknown_reported_.emplace_back(sound);
            log_("no sound named \"" + std::string(sound) + "\"");
        }
        return;
    }
    Mix_PlayChannel(-1, it->second, 0);
}

bool MixerAudio::playing() const { return open_ && Mix_Playing(-1) > 0; }

}  // namespace marbelo
