// The splash screen: its fade timeline, the skip, the handover to the game, and art that is missing.
#include "engine/assets/image.h"
#include "engine/base/console.h"
#include "engine/ui/controls.h"
#include "game/shell/splash.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// With no image at this path the screen falls back to its drawn card, so the timeline tests do not
// depend on an art file.
const std::string kNoArt = "/nonexistent/splash_norsa.webp";

// The callback holds a pointer to this object, so a Splash must stay where it was built: a copy's
// screen would count into the first one. The counter stands before the screen and is ready before
// the callback exists.
struct Splash {
    int switches = 0;
    SplashScreen screen{kNoArt, [this] { switches++; }};
};

// Echo marks the repeats of a key that is held down. They arrive with pressed set, so a test of
// pressed alone would take them for new presses.
InputEvent key(bool pressed, bool echo = false) {
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.key = "Space";
    ev.pressed = pressed;
    ev.echo = echo;
    return ev;
}

InputEvent of_type(InputEvent::Type type, bool pressed) {
    InputEvent ev;
    ev.type = type;
    ev.pressed = pressed;
    ev.index = 1;
    return ev;
}

}  // namespace

// Opacity rises over the first second, holds until 2.2 s and falls over the last 0.4 s: at 2.3 s
// it is 1 - 0.1 / 0.4 = 0.75, at 2.5 s it is 0.25.
TEST(Splash, OpacityFollowsTheTimeline) {
    struct Case {
        double t;
        float opacity;
    };
    const Case cases[] = {
        {0.25, 0.25f}, {0.5, 0.5f},  {1.0, 1.0f},  // fade in
        {1.6, 1.0f},   {2.2, 1.0f},  // hold
        {2.3, 0.75f},  {2.5, 0.25f},  // fade out
    };
    for (const Case& c : cases) {
        Splash s;
        EXPECT_FLOAT_EQ(s.screen.opacity(), 0.0f) << "it starts invisible";
        // Reach the time in frames, as the window does, ending exactly on it.
        int frames = int(c.t * 60.0);
        for (int i = 0; i < frames; i++) s.screen.update(1.0 / 60.0);
        // The cut to whole frames may leave a rest, and a sum of 1/60 steps is not exact. The last
        // update takes whatever is missing, so the opacity is read at the time in the table.
        s.screen.update(c.t - s.screen._t);
        EXPECT_NEAR(s.screen.opacity(), c.opacity, 1e-4) << "at " << c.t << " s";
        // All the times lie before the end at 2.6 s, so no row may hand over yet.
        EXPECT_EQ(s.switches, 0) << "at " << c.t << " s";
    }
}

TEST(Splash, TheTimelineHandsOverOnceAndFreezes) {
    Splash s;
    int frames = 0;
    // The limit of 1000 frames ends the loop if the splash does not finish; the frame count below
    // then fails instead of the test hanging.
    while (!s.screen._done && frames < 1000) {
        s.screen.update(1.0 / 60.0);
        frames++;
    }
    EXPECT_EQ(s.switches, 1);
    // 156 frames add up to 2.6 s, and the handover comes with the next one.
    EXPECT_EQ(frames, 157) << "2.6 s of frames, and the one that passes it";
    double t = s.screen._t;
    // Three ways to finish again are tried on a finished splash: more time, a press and a direct
    // call. None may switch a second time or move the clock.
    for (int i = 0; i < 30; i++) s.screen.update(1.0 / 60.0);
    s.screen.on_input(key(true));
    s.screen._finish();
    EXPECT_EQ(s.switches, 1);
    EXPECT_EQ(s.screen._t, t) << "a finished splash stands still";
}

TEST(Splash, ALongFrameFinishesWithoutEverShowingTheArt) {
    Splash s;
    s.screen.update(0.1);
    // This one update jumps from 0.1 s, early in the fade-in, past the whole timeline. The splash
    // must finish at once and must not be left at full opacity for the frame that is still drawn.
    s.screen.update(3.0);
    EXPECT_TRUE(s.screen._done);
    EXPECT_EQ(s.switches, 1);
    EXPECT_LT(s.screen.opacity(), 1.0f);
}

TEST(Splash, AnyPressSkipsButReleasesAndMotionDoNot) {
    using T = InputEvent::Type;
    Splash s;
    s.screen.update(0.3);
    // The second event is the telling one: it has pressed set, but it is an echo, so it does not
    // count as a press. The other six have pressed off.
    for (const InputEvent& ev :
         {key(false), key(true, true), of_type(T::MouseButton, false), of_type(T::MouseMotion, false),
          of_type(T::TouchDrag, false), of_type(T::TouchRelease, false), of_type(T::Wheel, false)})
        s.screen.on_input(ev);
    EXPECT_EQ(s.switches, 0);

    // A key at 0.3 s switches at once, and a second press in the same frame changes nothing.
    s.screen.on_input(key(true));
    s.screen.on_input(of_type(T::MouseButton, true));
    EXPECT_EQ(s.switches, 1);
    EXPECT_TRUE(s.screen._done);
    // 0.3 s into the one-second fade-in the opacity is 0.3, and the skip leaves it there.
    EXPECT_NEAR(s.screen.opacity(), 0.3f, 1e-4) << "no fade out after a skip";

    for (T type : {T::MouseButton, T::TouchPress}) {
        // A new splash for each kind of press, because a finished one ignores input. No update has
        // run yet, so this also shows that a press works at time zero.
        Splash t;
        t.screen.on_input(of_type(type, true));
        EXPECT_EQ(t.switches, 1);
    }
}

// Art can fail in two ways, a path with no file and a file that is no image, and both must end in
// the same card and the same timeline.
TEST(Splash, MissingOrBrokenArtDrawsTheStudioCard) {
    std::string broken = (std::filesystem::temp_directory_path() / "splash_broken.webp").string();
    std::ofstream(broken) << "not an image";
    for (const std::string& path : {kNoArt, broken}) {
        int switches = 0;
        SplashScreen s(path, [&] { switches++; });
        EXPECT_FALSE(s.art_loaded()) << path;
        // The art node still has a texture when loading failed, so code that draws it does not
        // meet a null.
        ASSERT_TRUE(s._art->texture) << path;
        EXPECT_NE(s.get_node("Root/StudioCard/Title"), nullptr) << path;
        // 200 frames are 3.3 s, well past the end at 2.6 s.
        for (int i = 0; i < 200; i++) s.update(1.0 / 60.0);
        EXPECT_EQ(switches, 1) << "the timeline runs without the art: " << path;
    }
    std::filesystem::remove(broken);
}

TEST(Splash, ArtKeepsItsAspectAndIsCentred) {
    std::string path = (std::filesystem::temp_directory_path() / "splash_art.png").string();
    // Four bytes for each pixel of a 200 x 100 image, all set to 200.
    std::vector<unsigned char> px(200 * 100 * 4, 200);
    ASSERT_TRUE(write_png(path, 200, 100, px.data()));
    // The screen is built without a callback here, since this test looks at the layout and not at
    // the handover.
    SplashScreen s(path);
    EXPECT_TRUE(s.art_loaded());
    EXPECT_EQ(s.get_node("Root/StudioCard"), nullptr);
    EXPECT_EQ(s._art->texture->width, 200);
    // 200 x 100 in 1280 x 720: scaled by 6.4 to 1280 x 640, with 40 px above and below.
    EXPECT_FLOAT_EQ(s._art->size.x, 1280.0f);
    // The smaller of 1280 / 200 = 6.4 and 720 / 100 = 7.2 sets the scale; the larger would make
    // the art 1440 wide. The margin is half of the 80 px left over in height.
    EXPECT_FLOAT_EQ(s._art->size.y, 640.0f);
    EXPECT_FLOAT_EQ(s._art->position.x, 0.0f);
    EXPECT_FLOAT_EQ(s._art->position.y, 40.0f);
    std::filesystem::remove(path);
}

// --- the host: what the window and the console see before and after the splash -----------------

namespace {

// A game that only counts what reaches it. Its one console field lets the tests see whether the
// host passes on the names it does not answer itself.
struct CountingGame : GameHost {
    Node scene{"Game"};
    int fixed = 0, frames = 0, inputs = 0;
    Node* root() override { return &scene; }
    void fixed_update(double) override { fixed++; }
    void frame_update(double) override { frames++; }
    void input(const InputEvent&) override { inputs++; }
    void register_console(Console& console) override {
        // On success the value is written as JSON, which is why the string carries its own quotes.
        // On failure the reason goes into err and json stays as it was.
        console.get_field = [](const std::string& name, std::string& json, std::string& err) {
            if (name == "state") {
                json = "\"MENU\"";
                return true;
            }
            err = "unknown field " + name;
            return false;
        };
    }
};

// A failed lookup is reported with the console's reason and returns an empty string, so the
// caller's comparison fails as well.
std::string field(Console& console, const std::string& name) {
    std::string json, err;
    EXPECT_TRUE(console.get_field(name, json, err)) << err;
    return json;
}

}  // namespace

TEST(SplashHost, ShowsTheSplashThenTheGameOnce) {
    auto owned = std::make_unique<CountingGame>();
    // The host takes ownership in the next statement. This plain pointer stays usable for as long
    // as the host keeps the game.
    CountingGame* game = owned.get();
    SplashHost host(std::move(owned), true, kNoArt);
    Console console(host);
    // The host answers "splash" itself and leaves the other names to the game, which is what the
    // two field checks below tell apart.
    host.register_console(console);

    ASSERT_NE(host.splash(), nullptr);
    EXPECT_EQ(host.root(), host.splash());
    EXPECT_EQ(field(console, "splash"), "\"running\"");
    EXPECT_EQ(field(console, "state"), "\"MENU\"") << "the game's own fields still answer";

    // A key release does not skip, so the splash is still up for the three calls, and the sum
    // shows that all of them were held back.
    host.input(key(false));
    host.fixed_update(FIXED_DELTA);
    host.frame_update(FIXED_DELTA);
    EXPECT_EQ(game->inputs + game->fixed + game->frames, 0) << "nothing reaches the game behind the splash";

    host.input(key(true));  // the skip; the switch comes at the end of the frame
    // The press only finishes the splash. The root is exchanged in frame_update, so input handled
    // earlier in the same frame does not find the scene changed under it.
    EXPECT_NE(host.root(), &game->scene);
    host.frame_update(FIXED_DELTA);
    EXPECT_EQ(host.root(), &game->scene);
    EXPECT_EQ(host.splash(), nullptr);
    EXPECT_EQ(field(console, "splash"), "\"done\"");
    EXPECT_EQ(game->inputs, 0) << "the skipping press is not also a game press";

    // After the switch the same three calls go straight through, one count each.
    host.input(key(true));
    host.fixed_update(FIXED_DELTA);
    host.frame_update(FIXED_DELTA);
    EXPECT_EQ(game->inputs, 1);
    EXPECT_EQ(game->fixed, 1);
    EXPECT_EQ(game->frames, 1);
}

// With the flag off the game's scene is the root at once and the first press belongs to it. The
// console says "skipped" here, which differs from the "done" of a splash that was shown.
TEST(SplashHost, WithoutTheSplashTheGameIsThereFromTheStart) {
    auto owned = std::make_unique<CountingGame>();
    CountingGame* game = owned.get();
    SplashHost host(std::move(owned), false, kNoArt);
    Console console(host);
    host.register_console(console);
    EXPECT_EQ(host.root(), &game->scene);
    EXPECT_EQ(field(console, "splash"), "\"skipped\"");
    host.input(key(true));
    EXPECT_EQ(game->inputs, 1);
}
