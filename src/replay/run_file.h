#pragma once
// The run file: "MRUN", the format's version, the length and CRC-32 of what follows, then the
// run, little-endian. Frames store only what changed since the frame before, so a frame of
// steady input costs a byte and the ghost's twelve. A file that is not one of ours, comes from a
// newer game, was cut short or damaged is refused with a reason, never read half-way.
#include <optional>
#include <string>
#include <string_view>

#include "replay/run.h"

namespace marbelo {

inline constexpr uint16_t kRunFormatVersion = 1;

enum class RunRefusal { None, Foreign, Newer, Cut, Damaged, LevelChanged, Missing };

struct RunReading {
    std::optional<RecordedRun> run;
    RunRefusal refusal = RunRefusal::None;
};

std::string encode_run(const RecordedRun& run);
RunReading decode_run(std::string_view bytes);
/// The player's line for a refusal ("it was recorded on an older version of the level").
std::string refusal_reason(RunRefusal refusal, bool turkish);

/// CRC-32 (the zip one) of `bytes`.
uint32_t crc32_of(std::string_view bytes);

}  // namespace marbelo
