// A level that plays on without anything new happening allocates no memory per frame: every
// operator new of this program is counted while a test asks for it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "front_harness.h"

namespace {

std::atomic<long> allocations{0};
thread_local bool counting = false;

void* counted(std::size_t size, std::size_t alignment = 0) {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment) : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

/// Counts the operator new calls of this thread while alive.
class AllocationCount {
public:
    AllocationCount() {
        allocations = 0;
        counting = true;
    }
    ~AllocationCount() { counting = false; }
    long value() const { return allocations.load(); }
};

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a) { return counted(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return counted(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace marbelo {

namespace {

constexpr int warm_up_frames = 180;
constexpr int counted_frames = 120;

struct SteadyCase {
    std::string level;
    float horizontal;  // the key the player holds
};

class SteadyState : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyState, FramesOfAStandingLevelAllocateNothing) {
    Harness h;
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now(GetParam().level, errors)) << (errors.empty() ? "" : errors[0]);
    h.input().horizontal = GetParam().horizontal;
    h.frames(warm_up_frames);
    AllocationCount count;
    h.frames(counted_frames);
    EXPECT_EQ(count.value(), 0) << "allocations in " << counted_frames << " frames of " << GetParam().level;
}

std::vector<SteadyCase> every_level() {
    std::vector<SteadyCase> cases;
    for (int n = 1; n <= 20; ++n) {
        cases.push_back({"Level_" + std::to_string(n), 0.0f});
        cases.push_back({"Level_" + std::to_string(n), 1.0f});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyState, ::testing::ValuesIn(every_level()), [](const auto& param_info) {
    return param_info.param.level + (param_info.param.horizontal != 0.0f ? "_rolling" : "_resting");
});

class DrawnSteadyState : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(DrawnSteadyState, DrawnFramesOfAStandingLevelAllocateNothing) {
    // Whole frames through the front end, drawing included. Pictures, fill tiles, lines of text
    // and most turned copies are made during the warm-up; the propeller of Level_20 still meets
    // an angle it was not drawn at before, and that copy is made without operator new.
    FrontHarness h;
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now(GetParam().level, errors)) << (errors.empty() ? "" : errors[0]);
    h.open_window();
    if (GetParam().horizontal != 0.0f) h.push_key(SDL_SCANCODE_RIGHT, true);  // held down from here on
    h.step(warm_up_frames);
    AllocationCount count;
    h.step(counted_frames);
    EXPECT_EQ(count.value(), 0) << "allocations in " << counted_frames << " drawn frames of " << GetParam().level;
}

INSTANTIATE_TEST_SUITE_P(Levels, DrawnSteadyState,
                         ::testing::Values(SteadyCase{"Level_1", 0.0f}, SteadyCase{"Level_1", 1.0f},
                                           SteadyCase{"Level_20", 0.0f}, SteadyCase{"Level_20", 1.0f}),
                         [](const auto& param_info) {
                             return param_info.param.level + (param_info.param.horizontal != 0.0f ? "_rolling" : "_resting");
                         });

TEST(SteadyStateCount, SeesAnAllocation) {
    // The count itself works: a vector that grows is seen.
    AllocationCount count;
    std::vector<int> grown;
    grown.resize(64);
    EXPECT_GE(count.value(), 1);
}

}  // namespace

}  // namespace marbelo
