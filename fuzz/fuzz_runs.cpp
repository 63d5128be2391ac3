// A run file damaged in any way, read as the game reads a best run. The first byte picks how the
// rest is taken: as the whole file, or as the run itself under a header with the right length
// and checksum (so damage past the checksum is reached too). A crash, a sanitizer report, or a
// run read back that does not write out and read back the same, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/run_file.h"

namespace {

using namespace marbelo;

std::string with_header(std::string_view body) {
    std::string file = "MRUN";
    uint16_t version = kRunFormatVersion, spare = 0;
    uint32_t length = static_cast<uint32_t>(body.size()), checksum = crc32_of(body);
    file.append(reinterpret_cast<const char*>(&version), 2).append(reinterpret_cast<const char*>(&spare), 2);
    file.append(reinterpret_cast<const char*>(&length), 4).append(reinterpret_cast<const char*>(&checksum), 4);
    return file.append(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file = (data[0] & 1) ? with_header(rest) : std::string(rest);
    RunReading reading = decode_run(file);
    if (!reading.run) return 0;
    std::string again = encode_run(*reading.run);
    RunReading back = decode_run(again);
    if (!back.run || encode_run(*back.run) != again) std::abort();
    return 0;
}
