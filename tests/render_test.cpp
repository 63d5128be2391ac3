// What a player sees: a level drawn headless (dummy video driver, software renderer) and read
// back from a PNG; the game's sounds; screen captures.
#include <SDL_ttf.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "front/media_libraries.h"
#include "front/scene_renderer.h"
#include "front/sdl_app.h"
#include "front/sounds.h"
#include "front_harness.h"

namespace marbelo {

namespace {

const std::string render_set = std::string(MARBELO_TEST_DATA) + "/render";

bool near_white(SDL_Color c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool label_yellow(SDL_Color c) { return c.r > 180 && c.g > 160 && c.b < 120; }

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

/// The box of the label-coloured pixels around a point.
Ink ink_around(const SDL_Surface* s, Vec2 centre, int half_w, int half_h) {
    Ink ink;
    for (int y = static_cast<int>(centre.y) - half_h; y <= static_cast<int>(centre.y) + half_h; ++y)
        for (int x = static_cast<int>(centre.x) - half_w; x <= static_cast<int>(centre.x) + half_w; ++x)
            if (label_yellow(pixel(s, static_cast<float>(x), static_cast<float>(y)))) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

struct RenderTest : ::testing::Test {
    FrontHarness h{render_set};
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now("Render_Level", errors)) << (errors.empty() ? "" : errors[0]);
        h.open_window();
        h.step(2);
    }
};

TEST_F(RenderTest, TheLevelFrameIsNotBlank) {
    auto f = h.frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->w, 1280);
    EXPECT_EQ(f->h, 720);
    // Walls, background, shapes, labels: a drawn level has many colours, a failed one only a clear.
    std::set<uint32_t> colours;
    for (int y = 0; y < f->h; y += 4)
        for (int x = 0; x < f->w; x += 4) {
            SDL_Color c = pixel(f.get(), static_cast<float>(x), static_cast<float>(y));
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 8u);
    // Where nothing stands, the floor picture of theme 1 shows (its greens), not the camera's
    // clear colour (0.1, 0.12, 0.16): a picture as large as the view is drawn whole.
    for (Vec2 at : {Vec2{200, 300}, Vec2{1100, 150}, Vec2{1100, 600}, Vec2{100, 650}}) {
        SDL_Color floor = pixel(f.get(), at.x, at.y);
        EXPECT_GT(floor.g, floor.r + 30) << at.x << "," << at.y;
        EXPECT_GT(floor.g, floor.b + 30) << at.x << "," << at.y;
    }
}

TEST_F(RenderTest, TheBallIsDrawnWhereItIsAndFollowsItWhenItRolls) {
    SceneObject& ball = h.obj("ball");
    Vec2 start = h.on_screen(ball);
    auto before = h.frame();
    EXPECT_TRUE(near_white(pixel(before.get(), start.x, start.y)));
    // The ball is 0.39 units wide, about 28 pixels: 30 pixels off its centre is the background.
    EXPECT_FALSE(near_white(pixel(before.get(), start.x + 30, start.y)));

    h.input().horizontal = 1.0f;  // roll right for a second
    for (int i = 0; i < 60; ++i) h.game->frame(1.0f / 60.0f);
    Vec2 now = h.on_screen(ball);
    ASSERT_GT(now.x - start.x, 30.0f) << "the ball should have rolled right";
    auto after = h.frame();
    EXPECT_TRUE(near_white(pixel(after.get(), now.x, now.y)));
    EXPECT_FALSE(near_white(pixel(after.get(), start.x, start.y)));
}

TEST_F(RenderTest, TurkishLabelsRenderTheirOwnGlyphs) {
    auto f = h.frame();
    Ink turkish = ink_around(f.get(), h.on_screen_canvas(h.obj("Canvas/Label_tilt")), 150, 50);
    Ink plain = ink_around(f.get(), h.on_screen_canvas(h.obj("Canvas/Label_plain")), 150, 50);
    ASSERT_TRUE(turkish.any()) << "the label \"EĞİM\" drew nothing";
    ASSERT_TRUE(plain.any());
    // Four glyphs either way: UTF-8 read as single bytes would draw six, and wider.
    EXPECT_NEAR(turkish.width(), plain.width(), plain.width() / 8);
    // Ğ and İ carry marks above the capitals, so the Turkish word stands taller than "EGIM".
    EXPECT_GT(turkish.height(), plain.height() + 3);
    EXPECT_EQ(turkish.bottom, plain.bottom);

    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* dejavu = TTF_OpenFont(MARBELO_FONT_PATH, 24);
    ASSERT_NE(dejavu, nullptr) << "DejaVu Sans comes from the fonts-dejavu-core package";
    for (Uint32 letter : {0x011Eu, 0x0130u, 0x00C7u, 0x00DCu, 0x015Eu, 0x0131u, 0x00D6u})  // Ğ İ Ç Ü Ş ı Ö
        EXPECT_TRUE(TTF_GlyphIsProvided32(dejavu, letter)) << std::hex << letter;
    TTF_CloseFont(dejavu);
    TTF_Quit();
}

TEST_F(RenderTest, ALetterboxKeepsThePlayAreaSixteenByNine) {
    struct Case { int w, h; PixelRect area; };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},   // exact
        {1280, 1024, {0, 152, 1280, 720}},  // taller: bars above and below
        {2000, 720, {360, 0, 1280, 720}},   // wider: bars left and right
    };
    for (const Case& c : cases) {
        PixelRect r = letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, c.area.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.y, c.area.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.w, c.area.w) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.h, c.area.h) << c.w << "x" << c.h;
    }
    // Resized taller, the bars are black and the level sits in the middle.
    SDL_SetWindowSize(h.front->window(), 1280, 1024);
    h.step();
    auto f = h.frame();
    SDL_Color bar = pixel(f.get(), 640, 50);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0);
    EXPECT_TRUE(near_white(pixel(f.get(), h.on_screen(h.obj("ball")).x, h.on_screen(h.obj("ball")).y)));
}

TEST_F(RenderTest, AMovingBallIsDrawnBetweenItsLastTwoPhysicsStates) {
    SceneObject& ball = h.obj("ball");
    ball.body()->set_velocity({5.0f, 0.0f});
    // Frames of 0.03 s against steps of 0.02 s leave part of a step unrun most frames.
    for (int i = 0; i < 3; ++i) h.game->frame(0.03f);
    float alpha = h.game->physics_alpha();
    ASSERT_GT(alpha, 0.05f);
    ASSERT_LT(alpha, 0.95f);
    auto pose = h.game->physics().draw_pose(ball, alpha);
    ASSERT_TRUE(pose.has_value());
    // Drawn behind the real position by (1 - alpha) of the last step's travel; the game reads the real one.
    EXPECT_FLOAT_EQ(pose->stepped.x, ball.position().x);
    EXPECT_LT(pose->drawn.x, pose->stepped.x);
    EXPECT_NEAR(pose->stepped.x - pose->drawn.x, (1.0f - alpha) * ball.body()->velocity().x * 0.02f, 0.02f);
    // Put somewhere by code, it is drawn right there, not glided to.
    ball.set_position({1.0f, 1.0f, 0.0f});
    EXPECT_FALSE(h.game->physics().draw_pose(ball, alpha).has_value());
}

TEST(DrawnFrame, AFrameDrawnOverTheLastOneIsTheFrameDrawnAfresh) {
    // The window's target still holds the last frame when the next is drawn: nothing of it may
    // show through, in the bars of a letterbox or at the edges of the floor picture. The menu
    // drawn before looks nothing like the level drawn over it, and a notice across the top of
    // the window reaches into the bars.
    struct Case { int w, h; };
    for (const Case& c : {Case{1280, 720}, Case{1280, 1024}, Case{2000, 720}, Case{1001, 667}}) {
        FrontHarness h;
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now("Main_Menu", errors)) << (errors.empty() ? "" : errors[0]);
        h.open_window();
        SDL_SetWindowSize(h.front->window(), c.w, c.h);
        h.front->show_notice("A line across the top of the window.");
        h.step(2);
        ASSERT_TRUE(h.game->open_now("Level_20", errors)) << (errors.empty() ? "" : errors[0]);
        h.front->step(5.0f);  // the notice has gone
        h.front->step(5.0f);
        ASSERT_TRUE(h.front->notice().line().empty());
        auto shown = h.frame();
        auto file = std::filesystem::temp_directory_path() / ("marbelo-afresh-" + std::to_string(getpid()) + ".png");
        std::string error;
        ASSERT_TRUE(render_to_png(*h.game, file, c.w, c.h, error)) << error;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        std::filesystem::remove(file);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SurfacePtr fresh(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(shown && fresh);
        ASSERT_EQ(shown->w, fresh->w);
        ASSERT_EQ(shown->h, fresh->h);
        EXPECT_EQ(differing_pixels(shown.get(), fresh.get()), 0) << c.w << "x" << c.h;
    }
}

TEST(ConsoleScreenshot, DrawsTheCurrentFrameToAPngWithoutAWindow) {
    Harness h(render_set);
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now("Render_Level", errors));
    h.frames(2);
    auto file = std::filesystem::temp_directory_path() / ("marbelo-console-shot-" + std::to_string(getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(render_to_png(*h.game, file, 1280, 720, error)) << error;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    SurfacePtr shot(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    SDL_FreeSurface(s);
    View view = make_view(*h.game, 1280, 720);
    Vec2 ball = view.world_to_screen(xy(h.obj("ball").position()));
    EXPECT_TRUE(near_white(pixel(shot.get(), ball.x, ball.y)));
    std::filesystem::remove(file);
    EXPECT_FALSE(render_to_png(*h.game, "/nonexistent-folder/x.png", 64, 64, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(ConsoleScreenshot, AMissingSpriteFileIsDrawnAsABoxAndLoggedByTheRenderer) {
    Harness h(render_set);
    h.load(R"({"objects": [{"name": "Picture", "sprite": {"shape": "image", "image": "no_such_picture.png"}}]})");
    auto file = std::filesystem::temp_directory_path() / ("marbelo-missing-sprite-" + std::to_string(getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(render_to_png(*h.game, file, 64, 64, error)) << error;
    std::filesystem::remove(file);
    ASSERT_EQ(h.app.log_lines.size(), 1u);
    EXPECT_EQ(h.app.log_lines[0].rfind("renderer: cannot load the sprite no_such_picture.png", 0), 0u)
        << h.app.log_lines[0];
}

TEST(ConsoleScreenshot, PicturesDecodedAheadOnTheWorkerAreDrawnAndAMissingOneIsStillABox) {
    auto dir = std::filesystem::temp_directory_path() / "marbelo-prepared-pictures";
    std::filesystem::create_directories(dir);
    const auto red_file = dir / "red.png";
    {
        SurfacePtr red(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
        ASSERT_NE(red, nullptr);
        SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(red.get(), red_file.string().c_str()), 0) << IMG_GetError();
    }
    Harness h(render_set);
    h.load(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "camera": {"half_height": 5, "background": [0, 0, 0, 1]}},
        {"name": "Red", "position": [-2, 0], "sprite": {"shape": "image", "image": ")" + red_file.string() + R"(", "size": [2, 2]}},
        {"name": "Missing", "position": [2, 0],
         "sprite": {"shape": "image", "image": "no_such_picture.png", "size": [2, 2], "color": [0, 0, 1, 1]}}]})");
    const auto& data_dir = h.game->build_list().data_dir;
    // Red is known before the scene (as the title screen's pictures are), and named again with it.
    const auto red_path = picture_path(data_dir, red_file.string());
    MediaPreload media([&red_path] { return std::vector<std::filesystem::path>{red_path}; });
    media.prepare_pictures({red_path, picture_path(data_dir, "no_such_picture.png")});
    EXPECT_EQ(take_prepared_picture(dir / "not-asked-for.png"), nullptr);  // returns once the worker is done
    std::filesystem::remove(red_file);  // from here on only the worker's copy is left to draw

    auto file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(render_to_png(*h.game, file, 128, 128, error)) << error;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    SurfacePtr shot(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
    View view = make_view(*h.game, 128, 128);
    SDL_Color red = pixel(shot.get(), view.world_to_screen({-2, 0}).x, view.world_to_screen({-2, 0}).y);
    SDL_Color box = pixel(shot.get(), view.world_to_screen({2, 0}).x, view.world_to_screen({2, 0}).y);
    EXPECT_TRUE(red.r > 200 && red.g < 50 && red.b < 50) << int(red.r) << "," << int(red.g) << "," << int(red.b);
    EXPECT_TRUE(box.b > 200 && box.r < 50 && box.g < 50) << int(box.r) << "," << int(box.g) << "," << int(box.b);
    // The worker's failure is not the last word: the renderer tried the file itself and said so.
    ASSERT_EQ(h.app.log_lines.size(), 1u);
    EXPECT_EQ(h.app.log_lines[0].rfind("renderer: cannot load the sprite no_such_picture.png", 0), 0u)
        << h.app.log_lines[0];
    EXPECT_NE(h.app.log_lines[0].find("(drawn as a box)"), std::string::npos) << h.app.log_lines[0];
    EXPECT_EQ(take_prepared_picture(picture_path(data_dir, red_file.string())), nullptr);  // handed over once
}

TEST(Capture, TheGameCapturesTheScreenToAPngInItsOwnFolder) {
    auto dir = std::filesystem::temp_directory_path() / "marbelo-capture-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        SdlApp app(dir);
        FrontHarness h(render_set);
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now("Render_Level", errors));
        FrontOptions options;
        options.hidden = options.software = true;
        h.front = std::make_unique<FrontEnd>(*h.game, options, &app);
        ASSERT_TRUE(h.front->ok());
        app.capture_screen("../../share.png");  // only the name counts: it lands in the game's folder
        app.log("a line for the log file");
        h.step();
        SDL_Surface* s = IMG_Load((dir / "share.png").string().c_str());
        ASSERT_NE(s, nullptr) << "no capture in " << dir;
        EXPECT_EQ(s->w, 1280);
        SDL_FreeSurface(s);
    }
    std::ifstream log(dir / "marbelo.log");
    std::string all((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(all.find("a line for the log file"), std::string::npos);
    EXPECT_NE(all.find("capture: "), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Sounds, EveryGameSoundIsSynthesisedAndAnUnknownOneIsSilence) {
    for (const std::string& name : sound_names()) {
        auto samples = synthesise(name, DeviceAudio::rate);
        ASSERT_GT(samples.size(), static_cast<size_t>(DeviceAudio::rate / 50)) << name;  // at least 20 ms
        EXPECT_LT(samples.size(), static_cast<size_t>(DeviceAudio::rate * 2)) << name;
        int16_t peak = 0;
        for (int16_t s : samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        EXPECT_GT(peak, 4000) << name << " is too quiet to hear";
        EXPECT_EQ(samples.back() / 200, 0) << name << " ends with a click";
    }
    EXPECT_TRUE(synthesise("no_such_sound", DeviceAudio::rate).empty());
}

TEST(Sounds, PlayOnADeviceOnceStartedAndStaySilentWithoutOne) {
    HeadlessApp app;
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        DeviceAudio audio(Log(app, "audio"));
        audio.play("star");  // before the first frame: nothing is open yet
        EXPECT_FALSE(audio.has_device());
        EXPECT_FALSE(audio.playing());
        audio.start();
        ASSERT_TRUE(audio.has_device());
        EXPECT_TRUE(audio.playing()) << "a sound played before the start is heard once it starts";
        audio.play("level_complete");
        EXPECT_TRUE(audio.playing());
        audio.play("no_such_sound");  // logged once, nothing plays, nothing fails
        audio.play("no_such_sound");
        EXPECT_EQ(app.log_lines, std::vector<std::string>{"audio: no sound named \"no_such_sound\""});
    }
    {
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        DeviceAudio audio(Log(app, "audio"));
        audio.start();
        EXPECT_FALSE(audio.has_device());
        audio.play("click");
        EXPECT_FALSE(audio.playing());
        ASSERT_EQ(app.log_lines.size(), 2u);  // the missing device, through the same log
        EXPECT_EQ(app.log_lines[1].rfind("audio: no audio", 0), 0u) << app.log_lines[1];
    }
    unsetenv("SDL_AUDIODRIVER");
    SDL_Quit();
}

}  // namespace

}  // namespace marbelo
