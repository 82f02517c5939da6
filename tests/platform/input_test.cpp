// Input: one-frame key and button states, touches, and key names.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input.h"
#include "platform/random.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {

// BeginFrame clears the pressed and released marks but leaves the held state alone, so events must
// arrive after it to be seen in that same frame.
TEST(Input, PressedAndReleasedLastOneFrame) {
    Input in;
    in.BeginFrame();
    in.KeyEvent(Key::Left, true);
    EXPECT_TRUE(in.GetKeyDown(Key::Left));
    EXPECT_TRUE(in.GetKey(Key::Left));
    EXPECT_TRUE(in.AnyKeyDown());
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Left));
    EXPECT_TRUE(in.GetKey(Key::Left));
    in.KeyEvent(Key::Left, true);  // key repeat is not a new press
    EXPECT_FALSE(in.GetKeyDown(Key::Left));
    in.KeyEvent(Key::Left, false);
    EXPECT_TRUE(in.GetKeyUp(Key::Left));
    EXPECT_FALSE(in.GetKey(Key::Left));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::Left));
}

// The marks are set by the events themselves. Comparing the held state between frames would miss
// this tap, since the key is up at both ends.
TEST(Input, TapWithinOneFrameIsSeenAsPressedAndReleased) {
    Input in;
    in.BeginFrame();
    in.KeyEvent(Key::Space, true);
    in.KeyEvent(Key::Space, false);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST(Input, TouchPhasesFollowTheFinger) {
    Input in;
    in.BeginFrame();
    in.TouchBegin(7, {100, 100});
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    // With no event from the finger, the new frame alone turns Began into Stationary.
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    in.TouchMove(7, {130, 90});
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    // The delta is the new position minus the old: 130 - 100 = 30 and 90 - 100 = -10.
    EXPECT_EQ(in.Touches()[0].deltaPosition, (engine::Vec2{30, -10}));
    in.BeginFrame();
    in.TouchEnd(7, {130, 90});
    // An ended touch stays in the list for the rest of its frame so the game can see it end, and
    // the next BeginFrame removes it.
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, LosingFocusReleasesEverything) {
    Input in;
    in.BeginFrame();
    in.KeyEvent(Key::Right, true);
    in.MouseButtonEvent(engine::MouseButton::Left, true);
    // This second frame clears the press marks, so what follows comes from keys that are merely
    // held. ReleaseAll must report a release for them, not just forget them.
    in.BeginFrame();
    in.ReleaseAll();
    EXPECT_FALSE(in.GetKey(Key::Right));
    EXPECT_TRUE(in.GetKeyUp(Key::Right));
    EXPECT_FALSE(in.GetMouseButton(engine::MouseButton::Left));
}

TEST(Input, KeyNamesRoundTripAndBackIsEscape) {
    // The round trip needs a distinct name for each value from 1 up to Count: two keys sharing a
    // name would both read back as the same key.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    EXPECT_EQ(engine::KeyFromName("left"), Key::Left);
    EXPECT_EQ(engine::KeyFromName("Back"), Key::Escape);
    EXPECT_EQ(engine::KeyFromName("NoSuchKey"), Key::Unknown);
}

TEST(RandomNumbers, SeededSequencesRepeatAndStayInRange) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper bound, so this gives 1 to 6. The float range
        // below may touch both ends.
        int x = a.Range(1, 7);
        EXPECT_EQ(x, b.Range(1, 7));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 6);
        float f = a.Range(-2.0f, 2.0f);
        // The result is dropped, but the draw keeps b in step with a. Without it the next integers
        // would come from different places in the sequence.
        b.Range(-2.0f, 2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
        differs |= c.Range(1, 7) != x;
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    // Every value of a small range comes up.
    int seen[6] = {};
    for (int i = 0; i < 600; ++i) ++seen[a.Range(0, 6)];
    // About 100 hits per value are expected from 600 draws, so 50 leaves wide room for chance, and
    // the fixed seed makes each run the same.
    for (int s : seen) EXPECT_GT(s, 50);
}

}  // namespace

// Rumble requests wait for the backend: the strongest of a frame is kept,
// taken once, and nonsense asks for nothing.
TEST(InputRumble, TheStrongestRequestWaitsForTheBackend) {
    engine::Input input;
    engine::Input::RumbleRequest r;
    EXPECT_FALSE(input.TakeRumble(r));
    input.Rumble(0.3f, 0.5f);
    input.Rumble(0.8f, 0.2f);
    input.Rumble(0.5f, 1.0f);
    input.BeginFrame();  // a request outlives the frame it was made in
    ASSERT_TRUE(input.TakeRumble(r));
    // The strongest request wins as a whole and brings its own duration: 0.2 seconds, not the 1.0
    // of the later, weaker one.
    EXPECT_EQ(r.strength, 0.8f);
    EXPECT_EQ(r.seconds, 0.2f);
    EXPECT_FALSE(input.TakeRumble(r));
    // Each bad value is tried as strength and as duration. NaN compares false with everything, so
    // a plain test for "zero or less" would let it through.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        input.Rumble(bad, 1);
        input.Rumble(1, bad);
        EXPECT_FALSE(input.TakeRumble(r));
    }
    input.Rumble(7, 60);  // kept within a full rumble for two seconds
    ASSERT_TRUE(input.TakeRumble(r));
    EXPECT_EQ(r.strength, 1.0f);
    EXPECT_EQ(r.seconds, 2.0f);
}
