// LString: the text IDs of the game, the keys of the localisation file.
// Every constant's value is its own name, except LANG_ID, whose key in the
// file is "lang_id" (the entry that names each language in its own words).
#pragma once

#include <array>
#include <string_view>

// Gives the code a compile-time name for the key of each text, so a mistyped constant fails to
// compile instead of failing at lookup. The constants are views of string literals: they own
// nothing, stay valid for the whole run and need no LString object. A caller hands one to a
// lookup, as KeyLabel does with LocalizationManager's GetText, and gets the words back. ALL
// repeats the constants as an array for code that has to walk through them, so each change to the
// constants has to be made there too.
struct LString {
    // The key cannot be worked out from the constant's name here, so use the constant and never
    // the text "LANG_ID". It is also element 0 of ALL, ahead of the ordinary texts.
    static constexpr std::string_view LANG_ID = "lang_id";
    static constexpr std::string_view YOUR_SCORE = "YOUR_SCORE";
    static constexpr std::string_view NEW_RECORD = "NEW_RECORD";
    static constexpr std::string_view BEST_SCORE = "BEST_SCORE";
    static constexpr std::string_view CONTINUE = "CONTINUE";
    static constexpr std::string_view MAIN_MENU = "MAIN_MENU";
    static constexpr std::string_view RETRY = "RETRY";
    static constexpr std::string_view BUY = "BUY";
    static constexpr std::string_view PLAY = "PLAY";
    static constexpr std::string_view BACK = "BACK";
    static constexpr std::string_view EQUIP = "EQUIP";
    // The letters are the key itself, not words for the player. Rewording the message is done in
    // the localisation file; changing this value asks for a different entry.
    static constexpr std::string_view NO_ENOUGH_MONEY = "NO_ENOUGH_MONEY";
    static constexpr std::string_view SPEED_UP = "SPEED_UP";
    static constexpr std::string_view SLOW_DOWN = "SLOW_DOWN";
    static constexpr std::string_view ENDLESS = "ENDLESS";
    static constexpr std::string_view TIME_TRIAL = "TIME_TRIAL";
    static constexpr std::string_view ONE_WAY = "ONE_WAY";
    static constexpr std::string_view TWO_WAY = "TWO_WAY";
    static constexpr std::string_view SPEED = "SPEED";
    static constexpr std::string_view HANDLING = "HANDLING";
    static constexpr std::string_view BRAKING = "BRAKING";
    static constexpr std::string_view PAINT = "PAINT";
    static constexpr std::string_view WHEELS = "WHEELS";
    static constexpr std::string_view UPGRADE = "UPGRADE";
    static constexpr std::string_view BODY = "BODY";
    static constexpr std::string_view FACILITY = "FACILITY";
    static constexpr std::string_view WINDOW = "WINDOW";
    static constexpr std::string_view RIMS = "RIMS";
    static constexpr std::string_view COUNTRY = "COUNTRY";
    static constexpr std::string_view TOWN = "TOWN";
    static constexpr std::string_view DESERT = "DESERT";
    static constexpr std::string_view SNOW = "SNOW";
    static constexpr std::string_view LOCKED = "LOCKED";
    static constexpr std::string_view PRICE = "PRICE";
    static constexpr std::string_view SETTINGS = "SETTINGS";
    static constexpr std::string_view MUSIC = "MUSIC";
    static constexpr std::string_view SOUNDS = "SOUNDS";
    static constexpr std::string_view SENSITIVITY = "SENSITIVITY";
    static constexpr std::string_view ACCELERATION = "ACCELERATION";
    static constexpr std::string_view GARAGE = "GARAGE";
    static constexpr std::string_view TOTAL_DISTANCE = "TOTAL_DISTANCE";
    static constexpr std::string_view CLOSE_OVERTAKES = "CLOSE_OVERTAKES";
    static constexpr std::string_view HIGH_SPEED = "HIGH_SPEED";
    // Keep this spelling the same in the constant, in its value and in the localisation file.
    // Changing the value alone leaves the lookup with a key the file does not hold.
    static constexpr std::string_view OPOSITE_LINE = "OPOSITE_LINE";
    // A whole key of its own, although TOTAL_DISTANCE begins with the same letters. Code that
    // searches for keys by their beginning would find both.
    static constexpr std::string_view TOTAL = "TOTAL";
    static constexpr std::string_view TIME_LEFT = "TIME_LEFT";
    static constexpr std::string_view TIME_BONUS = "TIME_BONUS";
    static constexpr std::string_view MANUAL = "MANUAL";
    static constexpr std::string_view AUTOMATIC = "AUTOMATIC";
    static constexpr std::string_view TIME_OUT = "TIME_OUT";
    static constexpr std::string_view LOADING = "LOADING";
    // This and the next two are separate entries, not one stem with endings added, because other
    // languages do not form such words by adding to a stem.
    static constexpr std::string_view CALIBRATE = "CALIBRATE";
    static constexpr std::string_view CALIBRATED = "CALIBRATED";
    static constexpr std::string_view CALIBRATING = "CALIBRATING";
    static constexpr std::string_view NITRO = "NITRO";
    // The thirteen tutorial texts stand in the order of their numbers, here and in ALL, where
    // TUTORIAL_n is element 54 + n: TUTORIAL_1 is element 55 and TUTORIAL_13 is element 67.
    // Sorting the IDs as text would break this, since TUTORIAL_10 would come before TUTORIAL_2.
    static constexpr std::string_view TUTORIAL_1 = "TUTORIAL_1";
    static constexpr std::string_view TUTORIAL_2 = "TUTORIAL_2";
    static constexpr std::string_view TUTORIAL_3 = "TUTORIAL_3";
    static constexpr std::string_view TUTORIAL_4 = "TUTORIAL_4";
    static constexpr std::string_view TUTORIAL_5 = "TUTORIAL_5";
    static constexpr std::string_view TUTORIAL_6 = "TUTORIAL_6";
    static constexpr std::string_view TUTORIAL_7 = "TUTORIAL_7";
    static constexpr std::string_view TUTORIAL_8 = "TUTORIAL_8";
    static constexpr std::string_view TUTORIAL_9 = "TUTORIAL_9";
    static constexpr std::string_view TUTORIAL_10 = "TUTORIAL_10";
    static constexpr std::string_view TUTORIAL_11 = "TUTORIAL_11";
    static constexpr std::string_view TUTORIAL_12 = "TUTORIAL_12";
    static constexpr std::string_view TUTORIAL_13 = "TUTORIAL_13";
    // The four _RACE entries are independent of BRONZE, SILVER, GOLD and PLATINUM further down. A
    // changed league name has to be translated in both sets.
    static constexpr std::string_view BRONZE_RACE = "BRONZE_RACE";
    static constexpr std::string_view SILVER_RACE = "SILVER_RACE";
    static constexpr std::string_view GOLD_RACE = "GOLD_RACE";
    static constexpr std::string_view PLATINUM_RACE = "PLATINUM_RACE";
    static constexpr std::string_view POSITION = "POSITION";
    static constexpr std::string_view REWARD = "REWARD";
    // The six hints also follow their numbers, HINT_n being element 73 + n of ALL, so HINT_1 is
    // element 74 and HINT_6 is element 79. A seventh placed after HINT_6 moves every later element
    // up by one, which matters to code that stores positions instead of keys.
    static constexpr std::string_view HINT_1 = "HINT_1";
    static constexpr std::string_view HINT_2 = "HINT_2";
    static constexpr std::string_view HINT_3 = "HINT_3";
    static constexpr std::string_view HINT_4 = "HINT_4";
    static constexpr std::string_view HINT_5 = "HINT_5";
    static constexpr std::string_view HINT_6 = "HINT_6";
    static constexpr std::string_view INFO_ENDLESS = "INFO_ENDLESS";
    static constexpr std::string_view INFO_RACE = "INFO_RACE";
    static constexpr std::string_view HIGH_SCORE = "HIGH_SCORE";
    static constexpr std::string_view BRONZE = "BRONZE";
    static constexpr std::string_view SILVER = "SILVER";
    static constexpr std::string_view GOLD = "GOLD";
    static constexpr std::string_view PLATINUM = "PLATINUM";
    static constexpr std::string_view RACE = "RACE";
    static constexpr std::string_view ENTRY_FEE = "ENTRY_FEE";
    static constexpr std::string_view FIRST_PRIZE = "FIRST_PRIZE";
    static constexpr std::string_view RECORD = "RECORD";
    static constexpr std::string_view CHECKPOINTS = "CHECKPOINTS";
    static constexpr std::string_view NITRO_COLLECTED = "NITRO_COLLECTED";
    static constexpr std::string_view DISTANCE = "DISTANCE";
    static constexpr std::string_view SAVE_READ_ONLY = "SAVE_READ_ONLY";
    static constexpr std::string_view SAVE_DISK_FULL = "SAVE_DISK_FULL";
    static constexpr std::string_view SAVE_IN_USE = "SAVE_IN_USE";
    static constexpr std::string_view SAVE_NEWER_VERSION = "SAVE_NEWER_VERSION";
    static constexpr std::string_view SAVE_FAILED = "SAVE_FAILED";
    static constexpr std::string_view TIME = "TIME";
    // The web page's own texts, shown by its script before the game runs.
    static constexpr std::string_view WEB_NO_WEBGL2 = "WEB_NO_WEBGL2";
    // The page's script cannot refer to this C++ constant, so the compiler does not notice when
    // the key used there and the one here differ. Change both together.
    static constexpr std::string_view WEB_LOAD_FAILED = "WEB_LOAD_FAILED";

    // Element 102 of ALL: the 100 constants up to TIME and the two for the web page come before
    // it.
    static constexpr std::string_view CHASE = "CHASE";
    static constexpr std::string_view SAVING = "SAVING";
    static constexpr std::string_view BUY_CAR = "BUY_CAR";
    static constexpr std::string_view BUY_COLOR = "BUY_COLOR";
    static constexpr std::string_view BUY_RIMS = "BUY_RIMS";
    static constexpr std::string_view CHOOSE_MODE = "CHOOSE_MODE";
    static constexpr std::string_view CHOOSE_LEAGUE = "CHOOSE_LEAGUE";
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view ACCESSIBILITY = "ACCESSIBILITY";
    static constexpr std::string_view CALM_MODE = "CALM_MODE";
    // Spelled with COLOUR, while BUY_COLOR above has COLOR. Both are fixed keys, so copy each as
    // it stands and do not bring them to one spelling in only one place.
    static constexpr std::string_view COLOUR_SAFE = "COLOUR_SAFE";
    static constexpr std::string_view CAPTIONS = "CAPTIONS";
    static constexpr std::string_view RUMBLE = "RUMBLE";
    static constexpr std::string_view DISPLAY_SIZE = "DISPLAY_SIZE";
    static constexpr std::string_view GRAPHICS = "GRAPHICS";
    static constexpr std::string_view GRAPHICS_AUTO = "GRAPHICS_AUTO";
    static constexpr std::string_view GRAPHICS_HIGH = "GRAPHICS_HIGH";
    static constexpr std::string_view GRAPHICS_LOW = "GRAPHICS_LOW";
    static constexpr std::string_view GRAPHICS_LOWEST = "GRAPHICS_LOWEST";
    static constexpr std::string_view NEXT_START = "NEXT_START";
    static constexpr std::string_view TURN_LEFT = "TURN_LEFT";
    static constexpr std::string_view TURN_RIGHT = "TURN_RIGHT";
    static constexpr std::string_view PAUSE = "PAUSE";
    static constexpr std::string_view PRESS_KEY = "PRESS_KEY";
    static constexpr std::string_view RESET_CONTROLS = "RESET_CONTROLS";
    // KeyLabel shows this text alone as the name of the space bar, so it has to make sense without
    // any words around it.
    static constexpr std::string_view KEY_SPACE = "KEY_SPACE";
    // KeyLabel puts a space and an arrow after this text, so the translation should name the pad
    // only and leave out any direction.
    static constexpr std::string_view PAD_DPAD = "PAD_DPAD";
    // The five caption texts share the beginning CAPTION_. CAPTIONS above does not have it, as its
    // eighth letter is an S and not an underscore, so a search for that beginning leaves it out.
    static constexpr std::string_view CAPTION_SIREN = "CAPTION_SIREN";
    static constexpr std::string_view CAPTION_PULL_OVER = "CAPTION_PULL_OVER";
    static constexpr std::string_view CAPTION_BUSTED = "CAPTION_BUSTED";
    static constexpr std::string_view CAPTION_START = "CAPTION_START";
    static constexpr std::string_view CAPTION_CHECKPOINT = "CAPTION_CHECKPOINT";
    static constexpr std::string_view CONTROLS_HEADING = "CONTROLS_HEADING";
    // The last of 136 constants: 100 up to TIME, 2 for the web page and 34 from CHASE to here. A
    // new ID needs its constant, its entry in ALL and the array's size raised to 137. With the
    // entry but the old size the code does not compile; with the new size but no entry it does
    // compile, and the last element is an empty view.
    static constexpr std::string_view POLICE = "POLICE";

    // Every ID above, in the same order.
    static constexpr std::array<std::string_view, 136> ALL = {
        LANG_ID, YOUR_SCORE, NEW_RECORD, BEST_SCORE, CONTINUE, MAIN_MENU, RETRY, BUY, PLAY, BACK,
        EQUIP, NO_ENOUGH_MONEY, SPEED_UP, SLOW_DOWN, ENDLESS, TIME_TRIAL, ONE_WAY, TWO_WAY, SPEED,
        HANDLING, BRAKING, PAINT, WHEELS, UPGRADE, BODY, FACILITY, WINDOW, RIMS, COUNTRY, TOWN,
        DESERT, SNOW, LOCKED, PRICE, SETTINGS, MUSIC, SOUNDS, SENSITIVITY, ACCELERATION, GARAGE,
        TOTAL_DISTANCE, CLOSE_OVERTAKES, HIGH_SPEED, OPOSITE_LINE, TOTAL, TIME_LEFT, TIME_BONUS,
        MANUAL, AUTOMATIC, TIME_OUT, LOADING, CALIBRATE, CALIBRATED, CALIBRATING, NITRO,
        TUTORIAL_1, TUTORIAL_2, TUTORIAL_3, TUTORIAL_4, TUTORIAL_5, TUTORIAL_6, TUTORIAL_7,
        TUTORIAL_8, TUTORIAL_9, TUTORIAL_10, TUTORIAL_11, TUTORIAL_12, TUTORIAL_13, BRONZE_RACE,
        SILVER_RACE, GOLD_RACE, PLATINUM_RACE, POSITION, REWARD, HINT_1, HINT_2, HINT_3, HINT_4,
        HINT_5, HINT_6, INFO_ENDLESS, INFO_RACE, HIGH_SCORE, BRONZE, SILVER, GOLD, PLATINUM, RACE,
        ENTRY_FEE, FIRST_PRIZE, RECORD, CHECKPOINTS, NITRO_COLLECTED, DISTANCE,
        SAVE_READ_ONLY, SAVE_DISK_FULL, SAVE_IN_USE, SAVE_NEWER_VERSION, SAVE_FAILED, TIME,
        WEB_NO_WEBGL2, WEB_LOAD_FAILED,
        CHASE, SAVING, BUY_CAR, BUY_COLOR, BUY_RIMS, CHOOSE_MODE, CHOOSE_LEAGUE, OK,
        ACCESSIBILITY, CALM_MODE, COLOUR_SAFE, CAPTIONS, RUMBLE, DISPLAY_SIZE, GRAPHICS, GRAPHICS_AUTO,
        GRAPHICS_HIGH, GRAPHICS_LOW, GRAPHICS_LOWEST, NEXT_START, TURN_LEFT, TURN_RIGHT, PAUSE, PRESS_KEY,
        RESET_CONTROLS, KEY_SPACE, PAD_DPAD, CAPTION_SIREN, CAPTION_PULL_OVER, CAPTION_BUSTED, CAPTION_START,
        CAPTION_CHECKPOINT,
        CONTROLS_HEADING, POLICE
    };
};
