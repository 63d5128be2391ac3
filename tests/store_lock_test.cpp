// One running game per store: the lock beside the file turns a second start away, lets go when
// the game ends, however it ends, and never stands in the way where no lock file can be made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/store/store_lock.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;
using State = StoreLock::State;

class StoreLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("marbelo-lock-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = dir_ / "prefs.sqlite";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_);
    }
    fs::path dir_, store_;
};

TEST_F(StoreLockTest, ASecondStartIsTurnedAwayUntilTheFirstEnds) {
    {
        StoreLock first(store_);
        ASSERT_EQ(first.state(), State::held) << first.problem();
        EXPECT_TRUE(fs::exists(StoreLock::file_for(store_)));
        StoreLock second(store_);
        EXPECT_EQ(second.state(), State::taken);
        StoreLock elsewhere(dir_ / "other.sqlite");
        EXPECT_EQ(elsewhere.state(), State::held) << "another save file is another game";
    }
    StoreLock after(store_);
    EXPECT_EQ(after.state(), State::held) << "the first game ended";
}

// A game killed outright (or crashed) holds nothing: the system drops its lock.
TEST_F(StoreLockTest, AKilledGameLetsTheLockGo) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        StoreLock lock(store_);
        char held = lock.state() == State::held ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        for (;;) pause();
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(StoreLock(store_).state(), State::taken) << "the other game is still running";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(StoreLock(store_).state(), State::held);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(StoreLockTest, WhereNoLockFileCanBeMadeTheGameIsNotStopped) {
    std::ofstream(dir_ / "a_file") << "a file where the store's folder should be";
    const fs::path under_a_file = dir_ / "a_file" / "prefs.sqlite";
    StoreLock lock(under_a_file);
    EXPECT_EQ(lock.state(), State::unavailable);
    EXPECT_NE(lock.problem().find(StoreLock::file_for(under_a_file).string()), std::string::npos) << lock.problem();

    if (geteuid() == 0) return;  // root writes into a read-only folder
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(StoreLock(store_).state(), State::unavailable);
}

TEST_F(StoreLockTest, ALockFileLeftFromEarlierWorksInAFolderMadeReadOnlySince) {
    { StoreLock earlier(store_); }
    if (geteuid() != 0) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    StoreLock first(store_);
    EXPECT_EQ(first.state(), State::held) << first.problem();
    EXPECT_EQ(StoreLock(store_).state(), State::taken);
}

// Another name for the same save file is the same game: a second start through a link must be
// turned away as one by the file's own name is, whether the store exists yet or not.
TEST_F(StoreLockTest, ASecondNameForTheSameStoreFindsTheSameLock) {
    struct Case {
        const char* name;
        bool store_exists;
        fs::path (*second_name)(const fs::path& dir, const fs::path& store);
    };
    const Case cases[] = {
        {"link_to_the_store", true,
         [](const fs::path& dir, const fs::path& store) {
             fs::create_symlink(store, dir / "other.sqlite");
             return dir / "other.sqlite";
         }},
        {"relative_link_to_a_store_not_made_yet", false,
         [](const fs::path& dir, const fs::path&) {
             fs::create_symlink("prefs.sqlite", dir / "other.sqlite");
             return dir / "other.sqlite";
         }},
        {"link_to_a_link", true,
         [](const fs::path& dir, const fs::path& store) {
             fs::create_symlink(store, dir / "first.sqlite");
             fs::create_symlink(dir / "first.sqlite", dir / "second.sqlite");
             return dir / "second.sqlite";
         }},
        {"through_a_linked_folder", true,
         [](const fs::path& dir, const fs::path& store) {
             fs::create_directory_symlink(dir, dir / "linked");
             return dir / "linked" / store.filename();
         }},
        {"dots_in_the_path", false,
         [](const fs::path& dir, const fs::path& store) {
             fs::create_directory(dir / "sub");
             return dir / "sub" / ".." / "." / store.filename();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.store_exists) std::ofstream(store_) << "";
        const fs::path second_name = c.second_name(dir_, store_);
        {
            StoreLock first(store_);
            ASSERT_EQ(first.state(), State::held) << first.problem();
            StoreLock second(second_name);
            EXPECT_EQ(second.state(), State::taken) << second_name;
            EXPECT_EQ(real_store_path(second_name), real_store_path(store_));
        }
        StoreLock by_the_second_name(second_name);
        EXPECT_EQ(by_the_second_name.state(), State::held);
        EXPECT_EQ(StoreLock(store_).state(), State::taken) << "and the other way round";
    }
}

}  // namespace

}  // namespace marbelo
