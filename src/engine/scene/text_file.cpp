#include "engine/scene/text_file.h"

#include <fstream>
#include <sstream>

namespace marbelo {

bool read_text_file(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
        return !in.bad();
    } catch (const std::exception&) {
        return false;  // a read error can surface from the stream buffer as an exception
    }
}

}  // namespace marbelo
