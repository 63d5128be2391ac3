// The readability settings as a player sees them: the shapes beside the colour cues, larger text
// that still fits its room on a small window, the calmer screen, and the settings as stored.
#include <algorithm>
#include <cmath>

#include "core/keys.h"
#include "front/readable_look.h"
#include "front/scene_renderer.h"
#include "front/view.h"
#include "front_harness.h"

namespace marbelo {

namespace {

// Checks the readability settings at three depths: the values read from the store, the cues
// collected from a loaded scene, and the pixels of a drawn frame. The drawn tests store a setting,
// open a scene and a window, step, then take a frame and search part of it for near-white pixels
// with white_ink(). The size and position of that ink stand for the label or shape, so the tests
// need light drawing on darker ground. Reduced motion is checked without a window, on an object's
// scale and on particle counts.
const std::string readable_set = std::string(MARBELO_TEST_DATA) + "/readable";

bool near_white(SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// Starts as an inside-out box, so the first pixel found sets all four sides through min and max.
// `right` stays -1 until then, which is how any() tells an empty box. All four sides are
// inclusive.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

/// The box of the white pixels within `r` (window pixels).
Ink white_ink(const SDL_Surface* s, PixelRect r) {
    Ink ink;
    // The box is cut to the surface, and its far edges are exclusive after truncation: x = 395.5
    // with a width of 10 scans columns 395 to 404.
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(s->h, static_cast<int>(r.y + r.h)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(s->w, static_cast<int>(r.x + r.w)); ++x)
            if (near_white(pixel(s, static_cast<float>(x), static_cast<float>(y)))) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The first four numbers go into the store, a negative one leaving its key absent; the remaining
// four are what must be read back.
struct StoredCase {
    const char* name;
    int colour_cues, reduced_motion, high_contrast, text_percent;
    bool cues, calm, contrast;
    int percent;
};

class ReadableKeys : public ::testing::TestWithParam<StoredCase> {};

}  // namespace

TEST_P(ReadableKeys, ReadAsTheSettingsAndAnOddValueAsTheFirstLook) {
    const StoredCase& c = GetParam();
    MemoryStore store;
    if (c.colour_cues >= 0) store.set_int(keys::colour_cues, c.colour_cues);
    if (c.reduced_motion >= 0) store.set_int(keys::reduced_motion, c.reduced_motion);
    if (c.high_contrast >= 0) store.set_int(keys::high_contrast, c.high_contrast);
    if (c.text_percent >= 0) store.set_int(keys::text_percent, c.text_percent);
    ReadableLook look = ReadableLook::read(store);
    EXPECT_EQ(look.cues, c.cues);
    EXPECT_EQ(look.calm, c.calm);
    EXPECT_EQ(look.contrast, c.contrast);
    EXPECT_EQ(look.text_percent, c.percent);
    // any() has to count the text size as well: at 125 % with the three switches off it is still
    // true.
    EXPECT_EQ(look.any(), c.cues || c.calm || c.contrast || c.percent != 100);
}

// Only 1 turns a switch on; 2 and 7 read as off. A size that is not offered falls back to 100
// rather than to the nearest one, so 130 does not become 125 and 300 does not become 150.
INSTANTIATE_TEST_SUITE_P(
    Stored, ReadableKeys,
    ::testing::Values(StoredCase{"absent", -1, -1, -1, -1, false, false, false, 100},
                      StoredCase{"all_on", 1, 1, 1, 150, true, true, true, 150},
                      StoredCase{"turned_off", 0, 0, 0, 100, false, false, false, 100},
                      StoredCase{"text_125", -1, -1, -1, 125, false, false, false, 125},
                      StoredCase{"odd_values", 2, -5, 7, 130, false, false, false, 100},
                      StoredCase{"text_too_big", -1, -1, -1, 300, false, false, false, 100}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ColourCues, KeysOfEveryShippedColourHaveShapesOfTheirOwn) {
    struct KeyColour {
        const char* name;
        Color colour;
    };
    const KeyColour keys_[] = {{"gold", {1.0f, 0.78f, 0.15f, 1.0f}},
                               {"pink", {1.0f, 0.42f, 0.78f, 1.0f}},
                               {"blue", {0.25f, 0.5f, 1.0f, 1.0f}},
                               {"green", {0.3f, 0.85f, 0.35f, 1.0f}}};
    // Compares addresses to skip a colour against itself; the four colours give 12 ordered pairs.
    for (const KeyColour& a : keys_)
        for (const KeyColour& b : keys_)
            if (&a != &b) {
                EXPECT_NE(key_cue(a.colour), key_cue(b.colour)) << a.name << " and " << b.name;
            }
}

TEST(ColourCues, EachKeyAndItsDoorShareAShapeThatTheOtherKeyDoesNotHave) {
    FrontHarness h;
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Level_18", errors)) << (errors.empty() ? "" : errors[0]);
    h.frames(1);
    std::vector<WorldCue> cues;
    // Cues are gathered from the whole scene first, because a key's match sits on another object,
    // under its door.
    for (auto& r : h.game->roots()) collect_cues(*r, cues);
    std::vector<CueShape> key_shapes;
    for (const WorldCue& cue : cues) {
        if (!cue.object->component("Key_")) continue;
        key_shapes.push_back(cue.shape);
        // The door's leaf carries the key's shape.
        const Component* key = cue.object->component("Key_");
        // The door is read by field name through the component's type information, so the test
        // follows the link that the scene itself set up.
        FieldValue door = key->type().field("door")->get(*key);
        SceneObject* d = std::get<ObjectRef>(door).get();
        ASSERT_NE(d, nullptr);
        bool door_marked = std::any_of(cues.begin(), cues.end(), [&](const WorldCue& other) {
            // The cue belongs to a child of the door object, so the match is made on the parent; a
            // cue on the door object itself would not count.
            return other.object->parent() == d && other.shape == cue.shape;
        });
        EXPECT_TRUE(door_marked) << cue.object->name;
    }
    // Guards the two index reads below, which need exactly two keys.
    ASSERT_EQ(key_shapes.size(), 2u);
    EXPECT_NE(key_shapes[0], key_shapes[1]);
    EXPECT_TRUE(std::any_of(cues.begin(), cues.end(), [](const WorldCue& c) { return c.shape == CueShape::Ring; }))
        << "the hole has no ring";
}

TEST(ColourCues, TheShapeIsDrawnOnTheKeyOnlyWhenTheSettingIsOn) {
    // Each call builds its own harness, so the two settings share no store or window. It uses
    // EXPECT because fatal assertions need a function that returns void, hence the fallback
    // position when the key is missing.
    auto key_pixels = [](int cues) {
        FrontHarness h;
        h.store.set_int(keys::colour_cues, cues);
        std::vector<std::string> errors;
        EXPECT_TRUE(h.game->open_now("Level_18", errors));
        h.open_window();
        h.step(2);
        SceneObject* key = h.game->find_any("Key");
        EXPECT_NE(key, nullptr);
        Vec2 at = key ? h.on_screen(*key) : Vec2{};
        auto f = h.frame();
        // A 10 by 10 pixel box centred on the key. The run with cues off is the control: it shows
        // that white found here comes from the shape and not from the key's picture.
        Ink ink = white_ink(f.get(), {at.x - 5.0f, at.y - 5.0f, 10.0f, 10.0f});
        return ink.any();
    };
    EXPECT_FALSE(key_pixels(0)) << "the key's own picture has white at its centre";
    EXPECT_TRUE(key_pixels(1)) << "no light shape drawn on the key";
}

struct TextCase {
    const char* name;
    int percent;
};

class TextSize : public ::testing::TestWithParam<TextCase> {};

namespace {

/// The test menu at `percent` on an 800x480 window, as drawn (null when it would not open).
SurfacePtr small_menu(FrontHarness& h, int percent) {
    // Stored before the scene and the window open, so both start with the chosen size.
    h.store.set_int(keys::text_percent, percent);
    std::vector<std::string> errors;
    bool opened = h.game->open_now("Readable_Menu", errors);
    EXPECT_TRUE(opened) << (errors.empty() ? "" : errors[0]);
    if (!opened) return SurfacePtr(nullptr, &SDL_FreeSurface);
    FrontOptions small;
    small.width = 800;
    small.height = 480;
    h.open_window(small);
    h.step(2);
    return h.frame();
}

}  // namespace

TEST_P(TextSize, EveryLabelStaysInItsRoomOnASmallWindow) {
    FrontHarness h{readable_set};
    auto f = small_menu(h, GetParam().percent);
    ASSERT_TRUE(f);
    const View& view = h.front->current_view();
    for (const char* name : {"Roomy", "Tight"}) {
        PixelRect plate = canvas_rect(h.obj(name), view);
        // Looked for beyond the plate: ink there is a label that overflowed.
        Ink ink = white_ink(f.get(), {plate.x - 40.0f, plate.y - 10.0f, plate.w + 80.0f, plate.h + 20.0f});
        ASSERT_TRUE(ink.any()) << name;
        EXPECT_GE(ink.left, static_cast<int>(plate.x)) << name;
        EXPECT_LE(ink.right, static_cast<int>(plate.x + plate.w)) << name;
    }
    // The free labels keep a gap between them.
    Vec2 top = view.canvas_to_screen(xy(h.obj("Free_top").position()));
    Vec2 below = view.canvas_to_screen(xy(h.obj("Free_below").position()));
    // The space between the two labels is split halfway. With the title at y = 200 and the line at
    // 240, `a` searches rows 140 to 219 and `b` rows 220 to 299.
    Ink a = white_ink(f.get(), {0.0f, top.y - 60.0f, 800.0f, (below.y - top.y) * 0.5f + 60.0f});
    Ink b = white_ink(f.get(), {0.0f, top.y + (below.y - top.y) * 0.5f, 800.0f, 80.0f});
    // Needed before the comparisons: an empty box has bottom = -1 and a huge top, so missing
    // labels would pass both.
    ASSERT_TRUE(a.any() && b.any());
    // In the same example the title must end by row 218 and the line begin at 221 or later, so
    // rows 219 and 220 stay blank. Ink touching the split from either side fails.
    EXPECT_LT(a.bottom, top.y + (below.y - top.y) * 0.5f - 1.0f) << "the title runs into the line under it";
    EXPECT_GT(b.top, top.y + (below.y - top.y) * 0.5f) << "the line runs into the title above it";
}

INSTANTIATE_TEST_SUITE_P(Percent, TextSize,
                         ::testing::Values(TextCase{"p100", 100}, TextCase{"p125", 125}, TextCase{"p150", 150}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TextSize, AShortLabelOnARoomyButtonGrowsWithTheSetting) {
    auto height_at = [](int percent) {
        FrontHarness h{readable_set};
        auto f = small_menu(h, percent);
        // small_menu() has already recorded the failure, so this value only lets the lambda
        // return.
        if (!f) return -1;
        Ink ink = white_ink(f.get(), canvas_rect(h.obj("Roomy"), h.front->current_view()));
        return ink.bottom - ink.top;
    };
    int normal = height_at(100), large = height_at(150);
    // The setting asks for 1.5 times the size; asking for more than 1.3 leaves room for rounding
    // to whole pixels. A label 20 px high at 100 % must come out above 26.
    EXPECT_GT(large, normal * 1.3) << normal << " px at 100 %, " << large << " px at 150 %";
}

TEST(ReducedMotion, ALoopingPulseHoldsItsFirstPoseAndAOneShotClipStillPlays) {
    struct ClipCase {
        const char* name;
        bool loop;
        int calm;
        bool moves;
    };
    // The first row is the control: the same looping clip with the setting off must move, or the
    // still one in the second row would prove nothing.
    const ClipCase cases[] = {{"loop", true, 0, true}, {"loop_calm", true, 1, false}, {"once_calm", false, 1, true}};
    for (const ClipCase& c : cases) {
        Harness h;
        h.store.set_int(keys::reduced_motion, c.calm);
        h.load(std::string(R"({"objects": [{"name": "Pulse", "sprite": {}, "animator": {"default": "p", "states": {"p": {
            "duration": 1, "loop": )") + (c.loop ? "true" : "false") + R"(, "tracks": [
            {"property": "scale_x", "keys": [[0, 1], [0.5, 2], [1, 1]]}]}}}}]})");
        // Two frames of 0.125 s reach 0.25 s, halfway between the key of scale 1 at the start and
        // the key of 2 at 0.5 s. A playing clip is then away from 1, while a held one is still
        // exactly at its first key.
        h.frames(2, 0.125f);
        EXPECT_EQ(h.obj("Pulse").local_scale().x != 1.0f, c.moves) << c.name;
    }
}

TEST(ReducedMotion, ShowsAQuarterOfTheParticlesAndNeverNoneOfSome) {
    // Pairs of full count and calm count: 16 gives 4 and 40 gives 10, but 1 and 3 still give 1, so
    // a small effect does not vanish. Zero stays zero.
    const int cases[][2] = {{0, 0}, {1, 1}, {3, 1}, {16, 4}, {40, 10}};
    for (auto& c : cases) EXPECT_EQ(calm_particles(c[0]), c[1]) << c[0];
}

}  // namespace marbelo
