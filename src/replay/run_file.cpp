#include "replay/run_file.h"

#include <array>
#include <cmath>

#include "replay/run_bytes.h"

namespace marbelo {

namespace {

constexpr std::string_view kMagic = "MRUN";
constexpr size_t kHeaderSize = 4 + 2 + 2 + 4 + 4;  // magic, version, spare, length, checksum

// Which parts of a frame's input differ from the frame before.
enum FrameBits : uint8_t { kTime = 1, kHorizontal = 2, kVertical = 4, kAcceleration = 8, kDevice = 16 };

void put_frame(ByteWriter& w, const RunFrame& f, const RunFrame& before) {
    uint8_t bits = (f.real_dt != before.real_dt ? kTime : 0) | (f.horizontal != before.horizontal ? kHorizontal : 0) |
                   (f.vertical != before.vertical ? kVertical : 0) |
                   (f.acceleration.x != before.acceleration.x || f.acceleration.y != before.acceleration.y ||
                            f.acceleration.z != before.acceleration.z
                        ? kAcceleration
                        : 0) |
                   (f.device != before.device ? kDevice : 0);
    w.put(bits);
    if (bits & kTime) w.put(f.real_dt);
    if (bits & kHorizontal) w.put(f.horizontal);
    if (bits & kVertical) w.put(f.vertical);
    if (bits & kAcceleration) {
        w.put(f.acceleration.x);
        w.put(f.acceleration.y);
        w.put(f.acceleration.z);
    }
    if (bits & kDevice) w.put(static_cast<uint8_t>(f.device));
    w.put(f.game_time);
    w.put(f.ball.x);
    w.put(f.ball.y);
}

RunFrame get_frame(ByteReader& r, const RunFrame& before) {
    RunFrame f = before;
    uint8_t bits = r.get<uint8_t>();
    if (bits & ~uint8_t{31}) r.failed = true;
    if (bits & kTime) f.real_dt = r.get<float>();
    if (bits & kHorizontal) f.horizontal = r.get<float>();
    if (bits & kVertical) f.vertical = r.get<float>();
    if (bits & kAcceleration) f.acceleration = {r.get<float>(), r.get<float>(), r.get<float>()};
    if (bits & kDevice) {
        uint8_t d = r.get<uint8_t>();
        if (d > 1) r.failed = true;
        f.device = d == 1 ? DeviceType::Handheld : DeviceType::Desktop;
    }
    f.game_time = r.get<float>();
    f.ball = {r.get<float>(), r.get<float>()};
    return f;
}

void put_store(ByteWriter& w, const RecordedRun& run) {
    w.put<uint32_t>(static_cast<uint32_t>(run.store.size()));
    for (const auto& [key, value] : run.store) {
        w.put_text(key);
        w.put<uint8_t>(static_cast<uint8_t>(value.index()));
        if (auto* i = std::get_if<int32_t>(&value)) w.put(*i);
        if (auto* f = std::get_if<float>(&value)) w.put(*f);
        if (auto* s = std::get_if<std::string>(&value)) w.put_text(*s);
    }
}

void get_store(ByteReader& r, RecordedRun& run) {
    uint32_t n = r.get_count(6);
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        std::string key = r.get_text();
        switch (r.get<uint8_t>()) {
            case 0: run.store.emplace_back(key, r.get<int32_t>()); break;
            case 1: run.store.emplace_back(key, r.get<float>()); break;
            case 2: run.store.emplace_back(key, r.get_text()); break;
            default: r.failed = true;
        }
    }
}

void put_actions(ByteWriter& w, const RecordedRun& run) {
    w.put<uint32_t>(static_cast<uint32_t>(run.actions.size()));
    for (const RunAction& a : run.actions) {
        w.put(a.frame);
        w.put(static_cast<uint8_t>(a.kind));
        w.put(a.value);
        w.put<uint16_t>(static_cast<uint16_t>(a.address.size()));
        for (uint16_t step : a.address) w.put(step);
    }
}

void get_actions(ByteReader& r, RecordedRun& run) {
    uint32_t n = r.get_count(11);
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        RunAction a;
        a.frame = r.get<uint32_t>();
        uint8_t kind = r.get<uint8_t>();
        if (kind < 1 || kind > 4 || a.frame > run.frames.size()) r.failed = true;
        a.kind = static_cast<SceneAction::Kind>(kind);
        a.value = r.get<int32_t>();
        uint16_t depth = r.get<uint16_t>();
        if (depth == 0 || depth > r.left() / 2) r.failed = true;
        for (uint16_t d = 0; d < depth && !r.failed; ++d) a.address.push_back(r.get<uint16_t>());
        run.actions.push_back(std::move(a));
    }
}

std::string encode_body(const RecordedRun& run) {
    ByteWriter w;
    w.put(run.level);
    w.put(run.level_hash);
    w.put(run.random.seed);
    w.put(run.random.draws);
    w.put(run.time_scale);
    w.put_text(run.game_version);
    w.put(run.result.score);
    w.put(run.result.time);
    w.put(run.result.stars);
    w.put(run.end_ball.x);
    w.put(run.end_ball.y);
    put_store(w, run);
    w.put<uint32_t>(static_cast<uint32_t>(run.frames.size()));
    RunFrame before;
    for (const RunFrame& f : run.frames) {
        put_frame(w, f, before);
        before = f;
    }
    put_actions(w, run);
    return std::move(w.bytes);
}

std::optional<RecordedRun> decode_body(std::string_view body) {
    ByteReader r(body);
    RecordedRun run;
    run.level = r.get<int32_t>();
    run.level_hash = r.get<uint64_t>();
    run.random.seed = r.get<uint32_t>();
    run.random.draws = r.get<uint64_t>();
    run.time_scale = r.get<float>();
    if (!std::isfinite(run.time_scale) || run.time_scale < 0.0f) r.failed = true;
    run.game_version = r.get_text();
    run.result.score = r.get<int32_t>();
    run.result.time = r.get<float>();
    run.result.stars = r.get<int32_t>();
    run.end_ball = {r.get<float>(), r.get<float>()};
    get_store(r, run);
    uint32_t frames = r.get_count(13);
    RunFrame before;
    for (uint32_t i = 0; i < frames && !r.failed; ++i) {
        before = get_frame(r, before);
        if (!std::isfinite(before.real_dt) || before.real_dt < 0.0f) r.failed = true;
        run.frames.push_back(before);
    }
    get_actions(r, run);
    if (r.failed || r.left() != 0 || run.level < 1 || run.frames.empty()) return std::nullopt;
    return run;
}

}  // namespace

uint32_t crc32_of(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string encode_run(const RecordedRun& run) {
    std::string body = encode_body(run);
    ByteWriter w;
    w.bytes.append(kMagic);
    w.put(kRunFormatVersion);
    w.put<uint16_t>(0);
    w.put<uint32_t>(static_cast<uint32_t>(body.size()));
    w.put(crc32_of(body));
    return w.bytes + body;
}

RunReading decode_run(std::string_view bytes) {
    if (bytes.size() < kMagic.size() + 2 || bytes.substr(0, kMagic.size()) != kMagic) return {std::nullopt, RunRefusal::Foreign};
    ByteReader header(bytes.substr(kMagic.size()));
    if (header.get<uint16_t>() > kRunFormatVersion) return {std::nullopt, RunRefusal::Newer};
    header.get<uint16_t>();
    uint32_t length = header.get<uint32_t>();
    uint32_t checksum = header.get<uint32_t>();
    if (header.failed || bytes.size() - kHeaderSize < length) return {std::nullopt, RunRefusal::Cut};
    std::string_view body = bytes.substr(kHeaderSize);
    if (body.size() != length || crc32_of(body) != checksum) return {std::nullopt, RunRefusal::Damaged};
    auto run = decode_body(body);
    if (!run) return {std::nullopt, RunRefusal::Damaged};
    return {std::move(run), RunRefusal::None};
}

std::string refusal_reason(RunRefusal refusal, bool turkish) {
    switch (refusal) {
        case RunRefusal::None: return "";
        case RunRefusal::Foreign: return turkish ? "bir Marbelo koşu dosyası değil" : "not a Marbelo run file";
        case RunRefusal::Newer:
            return turkish ? "oyunun daha yeni bir sürümüyle kaydedilmiş" : "recorded by a newer version of the game";
        case RunRefusal::Cut: return turkish ? "dosya yarıda kesilmiş" : "the file is cut short";
        case RunRefusal::Damaged: return turkish ? "dosya bozuk" : "the file is damaged";
        case RunRefusal::LevelChanged:
            return turkish ? "bölüm kaydedildiğinden beri değişmiş" : "the level has changed since it was recorded";
        case RunRefusal::Missing: return turkish ? "bu bölümün en iyi koşusu yok" : "there is no best run of this level";
    }
    return "";
}

}  // namespace marbelo
