#include "engine/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/store/store_file.h"

namespace marbelo {

namespace fs = std::filesystem;

fs::path real_store_path(const fs::path& store) {
    std::error_code ec;
    fs::path path = fs::absolute(store, ec);
    if (ec) return store;
    // The last name may be a link to a store not made yet: weakly_canonical() leaves such a
    // link unresolved, so links are followed by hand first (a loop of links stops after 40).
    for (int hop = 0; hop < 40; ++hop) {
        path = fs::weakly_canonical(path, ec);
        if (ec) return store;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

fs::path StoreLock::file_for(const fs::path& store) { return with_suffix(real_store_path(store), ".lock"); }

StoreLock::StoreLock(const fs::path& store) {
    const fs::path file = file_for(store);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The lock file is never deleted: removing it while another start opens it would let two
    // games hold "the" lock on two different files.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // made earlier, the folder read-only since
    if (fd_ < 0) {
        problem_ = "cannot make " + file.string() + ": " + std::strerror(errno);
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::held;
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    state_ = error == EWOULDBLOCK ? State::taken : State::unavailable;
    problem_ = error == EWOULDBLOCK ? "another game holds " + file.string()
                                    : "cannot lock " + file.string() + ": " + std::strerror(error);
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace marbelo
