// Pictures turned once for each angle: turned the way SDL turns them on screen (clockwise, y
// down), mirrored when asked, cut to what shows, kept per angle step, and bounded in memory; a
// picture that keeps turning has its next angles turned ahead, the same as if turned when needed.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "front/turned_copies.h"

namespace marbelo {

namespace {

constexpr Uint32 clear = 0x00000000u, red = 0xffff0000u, green = 0xff00ff00u;

/// A picture of `w` x `h` clear pixels with a red block in its top-left quarter.
SDL_Surface* marked(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, green);
    SDL_Rect corner{0, 0, w / 2, h / 2};
    SDL_FillRect(s, &corner, red);
    return s;
}

Uint32 at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

struct TurnCase {
    double degrees;
    bool flip;
    int w, h;                    // of the result
    int red_x, red_y;            // a pixel well inside where the red quarter lands
    int green_x, green_y;        // and one where it does not
};

TEST(TurnedSurface, TurnsClockwiseOnScreenAndMirrorsTopToBottom) {
    SDL_Surface* picture = marked(40, 20);
    const TurnCase cases[] = {
        {0.0, false, 40, 20, 5, 5, 35, 15},
        {90.0, false, 20, 40, 15, 5, 5, 35},   // the top-left quarter turns to the top right
        {-90.0, false, 20, 40, 5, 35, 15, 5},  // and the other way to the bottom left
        {180.0, false, 40, 20, 35, 15, 5, 5},
        {0.0, true, 40, 20, 5, 15, 5, 5},      // mirrored: the red quarter goes to the bottom
    };
    std::vector<float> scratch;
    for (const TurnCase& c : cases) {
        float left = 0.0f, top = 0.0f;
        SDL_Surface* turned = turned_surface(picture, c.degrees, c.flip, left, top, scratch);
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(turned->w, c.w) << c.degrees;
        EXPECT_EQ(turned->h, c.h) << c.degrees;
        // Cut to the visible pixels, its corner lies half its size from the centre.
        EXPECT_NEAR(left, -c.w * 0.5f, 0.01f) << c.degrees;
        EXPECT_NEAR(top, -c.h * 0.5f, 0.01f) << c.degrees;
        EXPECT_EQ(at(turned, c.red_x, c.red_y), red) << c.degrees << (c.flip ? " mirrored" : "");
        EXPECT_EQ(at(turned, c.green_x, c.green_y), green) << c.degrees << (c.flip ? " mirrored" : "");
        SDL_FreeSurface(turned);
    }
    SDL_FreeSurface(picture);
}

TEST(TurnedSurface, AHalfTurnedPictureHasSmoothEdgesAndClearCorners) {
    SDL_Surface* picture = marked(40, 40);
    float left = 0.0f, top = 0.0f;
    std::vector<float> scratch;
    SDL_Surface* turned = turned_surface(picture, 45.0, false, left, top, scratch);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->w, 57, 2);  // the diagonal
    EXPECT_EQ(at(turned, 0, 0), clear);
    EXPECT_EQ(at(turned, turned->w - 1, turned->h - 1), clear);
    bool partly_clear = false;
    for (int x = 0; x < turned->w && !partly_clear; ++x) {
        Uint32 a = at(turned, x, turned->h / 4) >> 24;
        partly_clear = a > 0 && a < 255;
    }
    EXPECT_TRUE(partly_clear);
    SDL_FreeSurface(turned);
    SDL_FreeSurface(picture);
}

struct TurnedCopiesTest : ::testing::Test {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ~TurnedCopiesTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

TEST_F(TurnedCopiesTest, OneCopyForEachStepOfTheAngleKeptFromFrameToFrame) {
    TurnedCopies copies(renderer);
    ASSERT_TRUE(copies.active());
    SDL_Surface* picture = marked(40, 40);
    const int id = 0;
    EXPECT_EQ(TurnedCopies::key(&id, 40, 40, 0xffffffffu, 30.0, false),
              TurnedCopies::key(&id, 40, 40, 0xffffffffu, 30.2 + 360.0, false));
    EXPECT_NE(TurnedCopies::key(&id, 40, 40, 0xffffffffu, 30.0, false),
              TurnedCopies::key(&id, 40, 40, 0xffffffffu, 34.0, false));
    EXPECT_NE(TurnedCopies::key(&id, 40, 40, 0xffffffffu, 30.0, false),
              TurnedCopies::key(&id, 40, 40, 0xffffffffu, 30.0, true));
    // A large picture turns in finer steps, so that its corners move under a pixel.
    EXPECT_LT(TurnedCopies::step(600, 600), TurnedCopies::step(40, 40));

    auto key = TurnedCopies::key(&id, 40, 40, 0xffffffffu, 30.0, false);
    EXPECT_EQ(copies.find(key), nullptr);
    const TurnedCopies::Copy* made = copies.make(key, picture);
    ASSERT_NE(made, nullptr);
    copies.next_frame();
    EXPECT_EQ(copies.find(key), made);
    EXPECT_EQ(copies.size(), 1u);
    SDL_FreeSurface(picture);
}

TEST_F(TurnedCopiesTest, ATurningPictureIsReadOnceForTheAnglesItMeetsInARow) {
    TurnedCopies copies(renderer);
    SDL_Surface* picture = marked(40, 20);
    const int id = 0, other = 0;
    auto first = TurnedCopies::key(&id, 40, 20, 0xffffffffu, 10.0, false);
    EXPECT_FALSE(copies.holds_picture(first));
    EXPECT_EQ(copies.make(first, nullptr), nullptr);  // nothing to turn yet
    ASSERT_NE(copies.make(first, picture), nullptr);
    // The next angle, mirrored or not, is turned from the pixels already held.
    for (bool flip : {false, true}) {
        auto next = TurnedCopies::key(&id, 40, 20, 0xffffffffu, 37.0, flip);
        ASSERT_TRUE(copies.holds_picture(next));
        const TurnedCopies::Copy* made = copies.make(next, nullptr);
        ASSERT_NE(made, nullptr);
        float left = 0.0f, top = 0.0f;
        std::vector<float> scratch;
        SDL_Surface* expected = turned_surface(picture, std::get<4>(next) * TurnedCopies::step(40, 20), flip, left, top, scratch);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(made->w, expected->w);
        EXPECT_EQ(made->h, expected->h);
        EXPECT_EQ(made->left, left);
        EXPECT_EQ(made->top, top);
        SDL_FreeSurface(expected);
    }
    // Another picture, or the same one at another size or tint, is read again.
    EXPECT_FALSE(copies.holds_picture(TurnedCopies::key(&other, 40, 20, 0xffffffffu, 37.0, false)));
    EXPECT_FALSE(copies.holds_picture(TurnedCopies::key(&id, 41, 20, 0xffffffffu, 37.0, false)));
    EXPECT_FALSE(copies.holds_picture(TurnedCopies::key(&id, 40, 20, 0x80ffffffu, 37.0, false)));
    EXPECT_EQ(copies.make(TurnedCopies::key(&other, 40, 20, 0xffffffffu, 37.0, false), nullptr), nullptr);
    SDL_FreeSurface(picture);
}

TEST_F(TurnedCopiesTest, CopiesUnusedLongestMakeRoomWhenTheyWouldTakeTooMuchMemory) {
    TurnedCopies copies(renderer);
    SDL_Surface* picture = marked(256, 256);
    const int id = 0;
    const long budget = 4L << 20;
    std::vector<TurnedCopies::Key> keys;
    for (int i = 0; copies.pixels() + 256L * 256L <= budget; ++i) {
        keys.push_back(TurnedCopies::key(&id, 256, 256, 0xffffffffu, TurnedCopies::step(256, 256) * i, false));
        ASSERT_NE(copies.make(keys.back(), picture), nullptr);
        copies.next_frame();
    }
    size_t kept = copies.size();
    ASSERT_NE(copies.find(keys.back()), nullptr);  // the newest is in use this frame
    auto one_more = TurnedCopies::key(&id, 256, 256, 0xffffffffu, 90.0, false);
    ASSERT_NE(copies.make(one_more, picture), nullptr);
    EXPECT_LE(copies.pixels(), budget);
    EXPECT_LE(copies.size(), kept);
    EXPECT_EQ(copies.find(keys.front()), nullptr);  // the oldest went
    EXPECT_NE(copies.find(keys.back()), nullptr);
    EXPECT_NE(copies.find(one_more), nullptr);
    SDL_FreeSurface(picture);
}

/// Draws `picture` at `degrees` as the scene renderer does: the kept copy, or one turned now.
/// True when it had to be turned now.
bool draw(TurnedCopies& copies, const void* id, SDL_Surface* picture, double degrees) {
    auto key = TurnedCopies::key(id, picture->w, picture->h, 0xffffffffu, degrees, false);
    if (copies.find(key)) return false;
    copies.make(key, copies.holds_picture(key) ? nullptr : picture);
    copies.turning(key, degrees);
    return true;
}

/// Starts frames until the copies turned ahead are all kept; false if that takes too long.
bool settle(TurnedCopies& copies) {
    for (int i = 0; i < 20000 && copies.turning_ahead(); ++i) {
        SDL_Delay(1);
        copies.next_frame();
    }
    copies.next_frame();
    return !copies.turning_ahead();
}

/// The pixels of a kept copy, read back from the renderer's target.
std::vector<Uint32> pixels_of(SDL_Renderer* renderer, const TurnedCopies::Copy& copy) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_NONE);
    SDL_Rect box{0, 0, copy.w, copy.h};
    SDL_RenderCopy(renderer, copy.texture, nullptr, &box);
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> out(static_cast<size_t>(copy.w * copy.h));
    SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_ARGB8888, out.data(), copy.w * 4);
    return out;
}

std::vector<Uint32> pixels_of(const SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) out.push_back(at(s, x, y));
    return out;
}

TEST_F(TurnedCopiesTest, APictureTurningFrameAfterFrameFindsItsNextAnglesTurnedAhead) {
    TurnedCopies copies(renderer);
    SDL_Surface* picture = marked(40, 20);
    const int id = 0;
    for (double degrees : {10.0, 14.0}) {  // four degrees a frame, as a propeller turns
        copies.next_frame();
        EXPECT_TRUE(draw(copies, &id, picture, degrees));
    }
    ASSERT_TRUE(settle(copies));
    EXPECT_EQ(copies.size(), 90u);  // a whole turn
    std::vector<float> scratch;
    for (int k = 2; k < 90; ++k) {
        auto key = TurnedCopies::key(&id, 40, 20, 0xffffffffu, 10.0 + 4.0 * k, false);
        const TurnedCopies::Copy* copy = copies.find(key);
        ASSERT_NE(copy, nullptr) << 10.0 + 4.0 * k;
        float left = 0.0f, top = 0.0f;
        SDL_Surface* expected = turned_surface(picture, std::get<4>(key) * TurnedCopies::step(40, 20), false, left, top, scratch);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(copy->left, left);
        EXPECT_EQ(copy->top, top);
        ASSERT_EQ(copy->w, expected->w);
        ASSERT_EQ(copy->h, expected->h);
        EXPECT_EQ(pixels_of(renderer, *copy), pixels_of(expected)) << 10.0 + 4.0 * k;
        SDL_FreeSurface(expected);
    }
    SDL_FreeSurface(picture);
}

struct AheadCase {
    const char* what;
    std::vector<std::optional<double>> frames;  // the angle drawn in each frame, if drawn
    bool ahead;
};

TEST_F(TurnedCopiesTest, OnlyAPictureMetAtANewAngleTwoFramesInARowIsTurnedAhead) {
    const AheadCase cases[] = {
        {"a new angle two frames in a row", {10.0, 14.0}, true},
        {"a new angle in frames apart", {10.0, std::nullopt, 14.0}, false},
        {"the same step of the angle", {10.0, 10.2}, false},
        {"one angle, then held", {10.0, 10.0, 10.0}, false},
    };
    SDL_Surface* picture = marked(40, 20);
    const int id = 0;
    for (const AheadCase& c : cases) {
        TurnedCopies copies(renderer);
        for (const auto& degrees : c.frames) {
            copies.next_frame();
            if (degrees) draw(copies, &id, picture, *degrees);
        }
        EXPECT_EQ(copies.turning_ahead(), c.ahead) << c.what;
        ASSERT_TRUE(settle(copies)) << c.what;
        EXPECT_EQ(copies.size() > c.frames.size(), c.ahead) << c.what;
    }
    SDL_FreeSurface(picture);
}

TEST_F(TurnedCopiesTest, CopiesTurnedAheadStopAtHalfTheRoomForCopies) {
    SDL_Surface* picture = marked(256, 256);
    const int id = 0;
    const long budget = 4L << 20;
    const double step = TurnedCopies::step(256, 256);
    {
        TurnedCopies copies(renderer);
        for (int i = 0; i < 2; ++i) {
            copies.next_frame();
            draw(copies, &id, picture, step * i);
        }
        ASSERT_TRUE(settle(copies));
        EXPECT_GT(copies.size(), 2u);
        EXPECT_LT(copies.size(), 2 + TurnAhead::most_turns);  // stopped before its turns ran out
        EXPECT_LE(copies.pixels(), budget / 2 + 3 * 365L * 365L);  // and the copy under way
    }
    {
        // Gone while the worker turns: it stops, and what it made is freed.
        TurnedCopies copies(renderer);
        for (int i = 0; i < 2; ++i) {
            copies.next_frame();
            draw(copies, &id, picture, step * i);
        }
        EXPECT_TRUE(copies.turning_ahead());
    }
    SDL_FreeSurface(picture);
}

}  // namespace

}  // namespace marbelo
