/*
 * Renders short tunes from lists of notes and mixes them into SDL's audio callback. A played name
 * becomes an index, its samples are made once by whichever thread needs them first, and a voice
 * then steps through them on the audio thread. Sounds asked for before start() wait in a queue.
 * The device lock guards the voices and a once_flag guards each sound's samples; the remaining
 * state has no lock, so start() and play() belong on one thread.
 */
#include "front/sounds.h"
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/math.h"

namespace marbelo {

namespace {

// Starts are relative to the whole sound, so notes may overlap; render() adds them up.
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
    // The buffer reaches the end of the last note plus one sample: 0.04 s at 44100 Hz gives about
    // 1765.
    std::vector<float> mix(static_cast<size_t>(end * static_cast<float>(rate)) + 1, 0.0f);
    for (const Note& n : notes) {
        size_t first = static_cast<size_t>(n.start * static_cast<float>(rate));
        size_t count = static_cast<size_t>(n.length * static_cast<float>(rate));
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            float t = static_cast<float>(i) / static_cast<float>(rate);
            // The volume rises over the first 5 ms, about 220 samples at 44100 Hz, so that a note
            // does not begin with a crack.
            float attack = std::min(1.0f, t / 0.005f);
            // Scaled by the note's length, so long and short notes alike end at exp(-5), under 1%
            // of their volume, and stopping there is hardly heard.
            float fall = std::exp(-5.0f * t / n.length);
            float wave = std::sin(2.0f * pi * n.frequency * t) + 0.25f * std::sin(4.0f * pi * n.frequency * t);
            mix[first + i] += n.volume * attack * fall * wave;
        }
    }
    std::vector<int16_t> out(mix.size());
    // Overlapping notes can pass 1.0, and a float outside the range of int16_t must not be cast,
    // so the clamp comes first. Full scale at 26000 leaves some room below 32767.
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(mix[i], -1.0f, 1.0f) * 26000.0f);
    return out;
}

std::vector<Note> notes_of(std::string_view name) {
    // Pitches of C major: C5 523, E5 659, G5 784, C6 1047, E6 1319, G6 1568.
    if (name == "click") return {{1400.0f, 0.0f, 0.04f, 0.5f}};
    // The second note enters at 0.07 s while the first lasts until 0.09 s, which ties them
    // together.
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

// A name's position here is its index into sounds_ and in early_. A new sound needs an entry both
// here and in notes_of(): play() rejects a name missing here, and one without notes stays silent.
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

// A once_flag can be neither copied nor moved, so the sounds sit in an array of fixed size, which
// also keeps pointers to them valid.
DeviceAudio::DeviceAudio(Log log) : log_(std::move(log)), sounds_(std::make_unique<Sound[]>(sound_names().size())) {}

// The order matters: the worker writes into sounds_ and the callback reads voices_, so both must
// have stopped before the members go. The subsystem is released last, and only if start() got it.
DeviceAudio::~DeviceAudio() {
    if (worker_.joinable()) worker_.join();
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceAudio::start() {
    if (started_) return;
    // Set before anything can fail: a failed start is not tried again, and play() stops queueing.
    started_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_(std::string("no audio (") + SDL_GetError() + "); the game plays silent");
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &DeviceAudio::mix;
    want.userdata = this;
    // No changes allowed: SDL converts to what the device takes, so the mix is always in this form.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        log_(std::string("no audio device (") + SDL_GetError() + "); the game plays silent");
        return;
    }
    // The sounds are made off the frame loop; one asked for before its turn is made on the spot.
    worker_ = std::thread([this] {
        for (size_t i = 0; i < sound_names().size(); ++i) sound(i);
    });
    // The device opens paused, so the queued sounds all have their voices before the first mix.
    for (size_t index : early_) start_voice(index);
    early_.clear();
    SDL_PauseAudioDevice(device_, 0);
}

// If the other thread is already making this sound, call_once waits for it to finish, so the
// samples are complete on return and do not change afterwards.
const DeviceAudio::Sound& DeviceAudio::sound(size_t index) {
    Sound& s = sounds_[index];
    std::call_once(s.made, [&] { s.samples = synthesise(sound_names()[index], rate); });
    return s;
}

void DeviceAudio::play(std::string_view name) {
    const auto& names = sound_names();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        // A scene may ask for a missing sound over and over; only the first request is logged.
        if (std::find(unknown_reported_.begin(), unknown_reported_.end(), name) == unknown_reported_.end()) {
            unknown_reported_.emplace_back(name);
            log_("no sound named \"" + std::string(name) + "\"");
        }
        return;
    }
    auto index = static_cast<size_t>(it - names.begin());
    if (!started_) {
        // Requests beyond the number of voices are dropped, since they would only push out earlier
        // ones.
        if (early_.size() < voices) early_.push_back(index);  // heard once the device is open
        return;
    }
    if (device_) start_voice(index);
}

void DeviceAudio::start_voice(size_t index) {
    // Fetched before the lock is taken, because making the samples under it would hold up the
    // audio thread.
    const Sound* s = &sound(index);
    // mix() reads a sample before it checks for the end, so a voice must never hold an empty
    // sound.
    if (s->samples.empty()) return;
    SDL_LockAudioDevice(device_);
    // The first free voice is taken, otherwise the one with the lowest start number: with 16 busy
    // voices numbered 5 to 20, number 5 is cut off.
    Voice* chosen = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.sound) {
            chosen = &v;
            break;
        }
        if (v.began < chosen->began) chosen = &v;
    }
    *chosen = {s, 0, ++voices_started_};
    SDL_UnlockAudioDevice(device_);
}

void DeviceAudio::mix(void* self, Uint8* stream, int bytes) {
    // On SDL's audio thread, with the device locked: add up the voices, clipped to 16 bits.
    auto& audio = *static_cast<DeviceAudio*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    // Mono, so a frame is one 16-bit sample: 2048 bytes are 1024 frames.
    size_t frames = static_cast<size_t>(bytes) / sizeof(int16_t);
    for (size_t i = 0; i < frames; ++i) {
        // Sixteen voices at 26000 add up to 416000, which an int holds easily; the clipping comes
        // after the sum.
        int sum = 0;
        for (Voice& v : audio.voices_) {
            if (!v.sound) continue;
            sum += v.sound->samples[v.at];
            // The voice is freed along with its last sample, so `at` stays a valid index while a
            // sound is set.
            if (++v.at >= v.sound->samples.size()) v.sound = nullptr;
        }
        out[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
}

// Turns false once the last sample is mixed, which can be slightly before it is heard.
bool DeviceAudio::playing() const {
    if (!device_) return false;
    SDL_LockAudioDevice(device_);
    bool any = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound != nullptr; });
    SDL_UnlockAudioDevice(device_);
    return any;
}

}  // namespace marbelo
