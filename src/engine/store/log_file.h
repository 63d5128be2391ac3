#pragma once
// The game's log on disk ("marbelo.log"): lines appended as they come, the file kept under a
// size cap by moving it to one older copy ("marbelo.log.1", replacing the one before) when the
// next line would pass the cap. Both files are held to the cap whatever they held before (a
// log left over it by an earlier game, or grown by hand, keeps only its newest lines). So a game
// left running for days, or a fault that logs every frame, never fills the player's disk.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace marbelo {

class LogFile {
public:
    static constexpr uintmax_t kDefaultCap = 1024 * 1024;

    /// Appends to `file` (created when absent); `cap` is the most bytes each of the two files may
    /// hold. Something at the path that is no regular file (a named pipe) is never written.
    explicit LogFile(std::filesystem::path file, uintmax_t cap = kDefaultCap);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Writes `line` and a newline, first moving a full file to its older copy. A line longer
    /// than the cap is cut to fit. False when the file cannot be written.
    bool write(std::string_view line);
    bool ok() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return file_; }
    /// "<file>.1".
    static std::filesystem::path older_copy(const std::filesystem::path& file);

private:
    void open_for_appending();
    void rotate();

    std::filesystem::path file_;
    uintmax_t cap_;
    uintmax_t size_ = 0;
    int fd_ = -1;
};

}  // namespace marbelo
