#include "engine/store/log_file.h"

#include <algorithm>

#include "engine/store/store_file.h"

namespace marbelo {

namespace fs = std::filesystem;

fs::path LogFile::older_copy(const fs::path& file) { return with_suffix(file, ".1"); }

LogFile::LogFile(fs::path file, uintmax_t cap) : file_(std::move(file)), cap_(std::max<uintmax_t>(cap, 2)) {
    out_.open(file_, std::ios::app | std::ios::binary);
    std::error_code ec;
    uintmax_t size = fs::file_size(file_, ec);
    size_ = ec ? 0 : size;  // a file left over the cap by an earlier game moves aside with the first line
}

bool LogFile::write(std::string_view line) {
    line = line.substr(0, static_cast<size_t>(cap_ - 1));  // room for the newline
    const uintmax_t bytes = line.size() + 1;
    if (size_ > 0 && size_ + bytes > cap_) rotate();
    if (!out_.is_open()) return false;
    out_.clear();  // a write that failed (a full disk) does not stop the ones after it
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.put('\n');
    out_.flush();  // a crash loses no line
    size_ += bytes;
    return static_cast<bool>(out_);
}

void LogFile::rotate() {
    out_.close();
    std::error_code ec;
    fs::rename(file_, older_copy(file_), ec);  // replaces the older copy
    // When the rename fails the file starts over instead of growing past the cap.
    out_.open(file_, ec ? std::ios::trunc | std::ios::binary : std::ios::app | std::ios::binary);
    size_ = 0;
    if (!ec) {
        uintmax_t size = fs::file_size(file_, ec);
        if (!ec) size_ = size;
    }
}

}  // namespace marbelo
