#include "engine/store/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "engine/files/regular_file.h"
#include "engine/store/store_file.h"

namespace marbelo {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Cuts a log file over `cap` to its newest lines, at most `cap` bytes from the start of a line,
// through a copy renamed into place. A file within the cap, or none, is left as it is.
void keep_newest(const fs::path& file, uintmax_t cap) {
    std::string error;
    int fd = open_regular_file(file, UINTMAX_MAX, error);
    if (fd < 0) return;
    struct stat info {};
    std::string tail;
    if (::fstat(fd, &info) == 0 && static_cast<uintmax_t>(info.st_size) > cap) {
        // One byte before the newest `cap` too: the first line kept is whole when that byte ends a line.
        tail.resize(static_cast<size_t>(cap) + 1);
        ssize_t got = ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(info.st_size - static_cast<off_t>(cap) - 1));
        tail.resize(got > 0 ? static_cast<size_t>(got) : 0);
        size_t line_end = tail.find('\n');  // what comes before it is part of a line cut in two
        tail.erase(0, line_end == std::string::npos ? tail.size() : line_end + 1);
    }
    ::close(fd);
    if (static_cast<uintmax_t>(info.st_size) <= cap) return;
    const fs::path partial = with_suffix(file, ".partial");
    int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0 && write_all(out, tail.data(), tail.size());
    if (out >= 0) ::close(out);
    std::error_code ec;
    if (ok) fs::rename(partial, file, ec);
    if (!ok || ec) {
        fs::remove(partial, ec);
        fs::resize_file(file, 0, ec);  // a log that cannot be cut starts over rather than stay too large
    }
}

}  // namespace

fs::path LogFile::older_copy(const fs::path& file) { return with_suffix(file, ".1"); }

LogFile::LogFile(fs::path file, uintmax_t cap) : file_(std::move(file)), cap_(std::max<uintmax_t>(cap, 2)) {
    std::error_code ec;
    // A log left over the cap by an earlier game goes to the older copy with its newest lines only.
    const uintmax_t size = fs::is_regular_file(file_, ec) ? fs::file_size(file_, ec) : 0;
    if (!ec && size > cap_) {
        fs::rename(file_, older_copy(file_), ec);
        if (ec) fs::resize_file(file_, 0, ec);
    }
    keep_newest(older_copy(file_), cap_);
    open_for_appending();
}

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

void LogFile::open_for_appending() {
    if (fd_ >= 0) ::close(fd_);
    // O_NONBLOCK: a named pipe at the path neither waits for a reader nor is written.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd_, F_SETFL, O_APPEND) != 0)) {
        ::close(fd_);
        fd_ = -1;
    }
    size_ = fd_ >= 0 ? static_cast<uintmax_t>(info.st_size) : 0;
}

bool LogFile::write(std::string_view line) {
    line = line.substr(0, static_cast<size_t>(cap_ - 1));  // room for the newline
    const uintmax_t bytes = line.size() + 1;
    if (size_ > 0 && size_ + bytes > cap_) rotate();
    if (fd_ < 0) return false;
    std::string text(line);
    text += '\n';
    // One write a line, straight to the file: a crash loses no line. A write that failed (a full
    // disk) does not stop the ones after it.
    const bool written = write_all(fd_, text.data(), text.size());
    size_ += bytes;
    return written;
}

void LogFile::rotate() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    fs::rename(file_, older_copy(file_), ec);  // replaces the older copy
    // When the rename fails the file starts over instead of growing past the cap.
    if (ec) fs::resize_file(file_, 0, ec);
    open_for_appending();
}

}  // namespace marbelo
