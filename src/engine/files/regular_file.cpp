#include "engine/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marbelo {

namespace {

std::string megabytes(uintmax_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

std::string why_not(int error) { return error == ENOENT ? "no such file" : std::strerror(error); }

// What is wrong with what lies at a path, judged from its status alone; "" for a regular file
// within the limit.
std::string judge(const struct stat& info, uintmax_t max_bytes) {
    if (S_ISDIR(info.st_mode)) return "a folder, not a regular file";
    if (S_ISFIFO(info.st_mode)) return "a named pipe, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "a socket, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device, not a regular file";
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (static_cast<uintmax_t>(info.st_size) > max_bytes) return "larger than " + megabytes(max_bytes);
    return "";
}

}  // namespace

int open_regular_file(const std::filesystem::path& file, uintmax_t max_bytes, std::string& error) {
    // The status first, so that nothing but a regular file is ever opened (opening a device may
    // do something of its own); then the status of what was opened, in case the path changed.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return error = why_not(errno), -1;
    if (error = judge(info, max_bytes); !error.empty()) return -1;
    // O_NONBLOCK: a named pipe put in the file's place meanwhile opens at once instead of waiting.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return error = why_not(errno), -1;
    if (::fstat(fd, &info) != 0) error = why_not(errno);
    else error = judge(info, max_bytes);
    if (error.empty() && ::fcntl(fd, F_SETFL, 0) == 0) return fd;  // plain blocking reads from here
    if (error.empty()) error = why_not(errno);
    ::close(fd);
    return -1;
}

bool read_regular_file(const std::filesystem::path& file, uintmax_t max_bytes, std::string& bytes,
                       std::string& error) {
    int fd = open_regular_file(file, max_bytes, error);
    if (fd < 0) return false;
    std::string read;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = why_not(errno);
        if (got <= 0) break;
        // Some files (under /proc) say they are empty and are not: the limit holds for what is read.
        if (read.size() + static_cast<size_t>(got) > max_bytes) {
            error = "larger than " + megabytes(max_bytes);
            break;
        }
        read.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (!error.empty()) return false;
    bytes = std::move(read);
    return true;
}

std::string regular_file_problem(const std::filesystem::path& file, uintmax_t max_bytes) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return why_not(errno);
    std::string problem = judge(info, max_bytes);
    if (problem.empty() && ::access(file.c_str(), R_OK) != 0) problem = why_not(errno);
    return problem;
}

}  // namespace marbelo
