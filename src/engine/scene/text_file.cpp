#include "engine/scene/text_file.h"

#include "engine/files/regular_file.h"

namespace marbelo {

bool read_text_file(const std::filesystem::path& file, std::string& text, std::string& error) {
    return read_regular_file(file, kMaxDataFileBytes, text, error);
}

bool read_text_file(const std::filesystem::path& file, std::string& text) {
    std::string error;
    return read_text_file(file, text, error);
}

}  // namespace marbelo
