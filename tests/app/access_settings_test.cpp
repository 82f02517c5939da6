// The settings that let more players play, as stored: the run's keys and
// buttons (defaults, choices that hand keys over, keys that may not be
// bound, a store that says something odd) and the other settings' values.
#include <gtest/gtest.h>

#include "app/AccessSettings.h"
#include "app/ControlBindings.h"
#include "platform/input.h"
#include "platform/memory_prefs.h"

using engine::Key;
using A = ControlAction;

namespace {

// Which actions a key drives under the bindings, as a mask (bit = action).
int Driven(const ControlBindings& b, Key key) {
    // A key that drove both left and nitro would read 1 + 4 = 5, so comparing the whole mask also
    // catches an action the key should not drive.
    int mask = 0;
    for (ControlAction a : ControlBindings::kAll)
        if (b.Drives(key, a)) mask |= 1 << static_cast<int>(a);
    return mask;
}

// These must match the bit positions Driven makes from the values of ControlAction: left 0, right
// 1, nitro 2, pause 3. Reordering that enum means changing them too.
constexpr int kLeft = 1, kRight = 2, kNitro = 4, kPause = 8;

}  // namespace

TEST(ControlBindings, OutOfTheBoxArrowsLettersAndTheControllersButtons) {
    // Nothing is loaded, so this is the state before any choice. The rows with 0 matter as well:
    // they pin down keys that must stay without an action.
    const ControlBindings b;
    const struct {
        Key key;
        int actions;
    } cases[] = {
        {Key::Left, kLeft},     {Key::A, kLeft},          {Key::PadLeft, kLeft},    {Key::Right, kRight},
        {Key::D, kRight},       {Key::PadRight, kRight},  {Key::Space, kNitro},     {Key::Up, kNitro},
        {Key::PadSouth, kNitro}, {Key::Escape, kPause},   {Key::PadStart, kPause},  {Key::PadBack, kPause},
        {Key::Down, 0},         {Key::PadWest, 0},        {Key::J, 0},              {Key::Unknown, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Driven(b, c.key), c.actions) << engine::KeyName(c.key);
    EXPECT_TRUE(b.AllDefault());
}

// Binds one key per case and checks both sides of the exchange: what the chosen key now drives,
// and what became of the key given up and of the action that lost its own.
TEST(ControlBindings, AChosenKeyOrButtonIsHandedOverSoNoActionGoesWithout) {
    struct Case {
        const char* name;
        ControlAction action;
        Key key;
        // What each key drives afterwards.
        std::vector<std::pair<Key, int>> expect;
    };
    // In the second case left takes Right, so turning right gets Left in return, and D, a second
    // key of turning right, drives nothing any more. In the third, nitro still has Space, so Left
    // is not passed on and ends at 0.
    const Case cases[] = {
        {"a free key replaces the action's keys", A::TurnLeft, Key::J,
         {{Key::J, kLeft}, {Key::Left, 0}, {Key::A, 0}, {Key::Right, kRight}}},
        {"another action's key: that action takes the one given up", A::TurnLeft, Key::Right,
         {{Key::Right, kLeft}, {Key::Left, kRight}, {Key::D, 0}}},
        {"another action's second key: it keeps its first", A::TurnLeft, Key::Up,
         {{Key::Up, kLeft}, {Key::Space, kNitro}, {Key::Left, 0}}},
        {"a button: the keyboard stays", A::Nitro, Key::PadWest,
         {{Key::PadWest, kNitro}, {Key::PadSouth, 0}, {Key::Space, kNitro}, {Key::Up, kNitro}}},
        {"another action's button is swapped", A::TurnLeft, Key::PadSouth,
         {{Key::PadSouth, kLeft}, {Key::PadLeft, kNitro}, {Key::Left, kLeft}}},
        {"pause on P still pauses on Escape and Back", A::Pause, Key::P,
         {{Key::P, kPause}, {Key::Escape, kPause}, {Key::PadBack, kPause}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh bindings for each case, since a choice left over from the one before would change
        // which keys are free.
        ControlBindings b;
        ASSERT_TRUE(b.Bind(c.action, c.key));
        for (const auto& [key, actions] : c.expect) EXPECT_EQ(Driven(b, key), actions) << engine::KeyName(key);
        // Holds for all actions after any of these choices: each still has one key and one
        // controller button, so nothing becomes unreachable.
        for (ControlAction a : ControlBindings::kAll) {
            EXPECT_NE(b.KeyOf(a), Key::Unknown);
            EXPECT_NE(b.PadOf(a), Key::Unknown);
        }
    }
}

TEST(ControlBindings, MenuConsoleAndWindowKeysAreNeverBound) {
    // PadBack is in the list although it pauses by default: driving an action does not make a key
    // open to choice.
    for (Key key : {Key::Enter, Key::Tab, Key::Backquote, Key::F1, Key::F12, Key::PadBack, Key::Unknown}) {
        ControlBindings b;
        EXPECT_FALSE(b.Bind(A::Nitro, key)) << engine::KeyName(key);
        // A refused choice must leave the bindings untouched, not half changed.
        EXPECT_TRUE(b.AllDefault());
    }
    // Escape always pauses, so no other action may have it.
    ControlBindings b;
    EXPECT_FALSE(b.Bind(A::TurnRight, Key::Escape));
    // Choosing an action's own default again is the default, second keys and all.
    ASSERT_TRUE(b.Bind(A::TurnLeft, Key::J));
    // J took the place of Left and A together. Choosing Left again must bring A back too, which
    // the last check of this test looks at by itself.
    ASSERT_TRUE(b.Bind(A::TurnLeft, Key::Left));
    EXPECT_TRUE(b.AllDefault());
    EXPECT_TRUE(b.Drives(Key::A, A::TurnLeft));
}

// A round trip through the store first, then stores that Bind could not have produced, each of
// which must read as the full defaults.
TEST(ControlBindings, StoredAndReadBackAndAnOddStoreReadsAsTheDefaults) {
    engine::MemoryPreferenceStore prefs;
    ControlBindings chosen;
    ASSERT_TRUE(chosen.Bind(A::TurnRight, Key::L));
    ASSERT_TRUE(chosen.Bind(A::Nitro, Key::PadRightShoulder));
    chosen.Save(prefs);
    // The fallback of -1 tells a missing entry from a stored 0, so these checks also prove that
    // Save wrote the entry.
    EXPECT_EQ(prefs.GetInt("key_turn_right", -1), static_cast<int>(Key::L));
    EXPECT_EQ(prefs.GetInt("pad_nitro", -1), static_cast<int>(Key::PadRightShoulder));
    EXPECT_EQ(prefs.GetInt("key_turn_left", -1), 0) << "a default is stored as 0";
    ControlBindings read;
    read.Load(prefs);
    EXPECT_EQ(read, chosen);

    struct Case {
        const char* name;
        const char* pref;
        int value;
    };
    // Each row is the only entry of its store, so the result can come from that value alone. Keys
    // and buttons are kept apart: a valid code of the wrong kind is refused like a number that is
    // no key.
    const Case odd[] = {
        {"a controller button as a key", "key_nitro", static_cast<int>(Key::PadNorth)},
        {"a key as a button", "pad_pause", static_cast<int>(Key::Q)},
        {"no key at all", "key_turn_left", 9999},
        {"a key that may not be bound", "key_turn_left", static_cast<int>(Key::Enter)},
        {"negative", "pad_turn_left", -3},
    };
    for (const Case& c : odd) {
        SCOPED_TRACE(c.name);
        engine::MemoryPreferenceStore store;
        store.SetInt(c.pref, c.value);
        ControlBindings b;
        b.Load(store);
        EXPECT_TRUE(b.AllDefault());
    }
    // Two actions stored with one key: all back to the defaults.
    engine::MemoryPreferenceStore twice;
    // K is a free key, so either entry alone would be a fair choice; only the pair is at fault,
    // and neither action wins it.
    twice.SetInt("key_turn_left", static_cast<int>(Key::K));
    twice.SetInt("key_nitro", static_cast<int>(Key::K));
    ControlBindings b;
    b.Load(twice);
    EXPECT_TRUE(b.AllDefault());
    // A key another action has as its second key.
    engine::MemoryPreferenceStore second;
    // Bind accepts Up for turning left because it settles with nitro in the same step. A store
    // with this entry alone records no such settlement, so Up would serve two actions, and loading
    // falls back to the defaults.
    second.SetInt("key_turn_left", static_cast<int>(Key::Up));
    ControlBindings c;
    c.Load(second);
    EXPECT_TRUE(c.AllDefault());
}

// Checks the defaults, a round trip with some values changed, and then values that no menu step
// yields.
TEST(AccessSettings, StoredValuesAndWhatAnOddStoreReads) {
    engine::MemoryPreferenceStore prefs;
    AccessSettings s;
    EXPECT_FALSE(s.calm || s.colourSafe || s.captions);
    EXPECT_EQ(s.interfaceScale, 100);
    s.calm = s.captions = true;
    s.interfaceScale = 150;
    s.Save(prefs);
    EXPECT_EQ(prefs.GetInt("calm", -1), 1);
    EXPECT_EQ(prefs.GetInt("colour_safe", -1), 0);
    EXPECT_EQ(prefs.GetInt("captions", -1), 1);
    EXPECT_EQ(prefs.GetInt("ui_scale", -1), 150);
    AccessSettings read;
    read.Load(prefs);
    EXPECT_TRUE(read.calm && read.captions && !read.colourSafe);
    EXPECT_EQ(read.interfaceScale, 150);

    // 99 and 130 lie close to real steps and -125 is one with its sign turned: a stored scale is
    // neither rounded nor clamped to the nearest step but replaced by 100.
    for (int stored : {0, 99, 130, 1000, -125}) {
        engine::MemoryPreferenceStore odd;
        odd.SetInt("ui_scale", stored);
        odd.SetInt("calm", 2);  // booleans are true exactly at 1
        AccessSettings o;
        o.Load(odd);
        EXPECT_EQ(o.interfaceScale, 100) << stored;
        EXPECT_FALSE(o.calm);
    }
    // The steps form a ring, 100 to 125 to 150 and back to 100, so repeated presses reach every
    // size.
    EXPECT_EQ(AccessSettings::NextScale(100), 125);
    EXPECT_EQ(AccessSettings::NextScale(125), 150);
    EXPECT_EQ(AccessSettings::NextScale(150), 100);
}
