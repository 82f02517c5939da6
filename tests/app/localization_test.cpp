// Localisation: choosing the language, looking texts up, what a damaged file
// does, and the game's own localisation file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/xml.h"
#include "ui/LString.h"
#include "ui/ReplayTextIds.h"
#include "ui/RunTextIds.h"
#include "app/LocalizationManager.h"
#include "app/X.h"
#include "app/XMLLocalizedStringContainer.h"
#include "app/AssetDir.h"

namespace {

namespace fs = std::filesystem;

// A small file: a node with a distinct text per language, a node that lacks
// German, and a decoy under the constant's name "LANG_ID".
constexpr const char* kSmallFile = R"(<?xml version="1.0" encoding="utf-8"?>
<stringresources>
  <strings>
    <string id="lang_id"><en>en</en><de>de</de><fr>fr</fr><es>es</es><pt>pt</pt><it>it</it><sk>sk</sk></string>
    <string id="LANG_ID"><en>decoy</en><de>decoy</de></string>
    <string id="YOUR_SCORE"><en>YOUR SCORE</en><de>DEIN ERGEBNIS</de><pt>SUA PONTUAÇÃO</pt></string>
    <string id="EN_ONLY"><en>only English</en></string>
  </strings>
</stringresources>
)";

// Gives every test its own temporary asset folder, log and manager. A test writes the file with
// WriteFile and then calls init, which reads it from disk, so a changed file shows only after
// another init.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        assets_ = fs::temp_directory_path() / ("nitro_l10n_test_" + std::to_string(std::random_device{}()));
        // An ofstream does not create folders. Without this one WriteFile would fail silently and
        // the tests would see a missing file.
        fs::create_directories(assets_ / "localized_texts");
        log_.SetEcho(false);
        texts_.SetAssetDir(assets_);
    }
    // Runs after a failed ASSERT too, so the folder does not outlive its test.
    void TearDown() override { fs::remove_all(assets_); }

    // Replaces the previous content. Binary mode keeps the bytes as given, which the case with
    // invalid UTF-8 needs, and the temporary stream closes at the end of the statement, so the
    // file is complete before init reads it.
    void WriteFile(const std::string& content) {
        std::ofstream(assets_ / "localized_texts" / "LStrings.xml", std::ios::binary) << content;
    }
    // Lines of the log that mention `text`.
    std::size_t LinesWith(std::string_view text) const {
        std::size_t n = 0;
        // The comparison adds 0 or 1, so a line that mentions the text twice still counts once.
        for (const auto& line : log_.Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    fs::path assets_;
    engine::Log log_;
    // A manager of the test's own, not the shared Instance(), so texts loaded here do not reach
    // other tests.
    LocalizationManager texts_;
};

TEST_F(LocalizationTest, FileIsFoundBelowTheAssetFolder) {
    // The path is known before any init and without the file existing.
    EXPECT_EQ(texts_.FilePath(), assets_ / "localized_texts" / "LStrings.xml");
}

TEST_F(LocalizationTest, DeviceLanguageChoosesTheTextsOrEnglish) {
    WriteFile(kSmallFile);
    struct Case {
        const char* language;
        const char* code;
    };
    // Names must match exactly, so "german" falls back to English like "Dutch" or an empty name.
    // Chinese and Slovak are values of SystemLanguage and still get English, Slovak even though
    // the file has an <sk> text.
    const Case cases[] = {
        {"English", "en"}, {"German", "de"},  {"French", "fr"},  {"Spanish", "es"},
        {"Portuguese", "pt"}, {"Italian", "it"}, {"Chinese", "en"}, {"Slovak", "en"},
        {"Unknown", "en"}, {"german", "en"},  {"", "en"},        {"Dutch", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The same manager is used for all cases, so init must replace the earlier choice:
        // "Chinese" follows "Italian" and has to give "en", not keep "it".
        texts_.init(c.language, log_);
        EXPECT_EQ(texts_.CurrentLanguage(), c.code);
        EXPECT_EQ(texts_.GetText(LString::LANG_ID), c.code);  // Slovak's own text is never used
    }
    // Falling back to English is not reported, and neither is a node that lacks some languages,
    // such as EN_ONLY.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error) + log_.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(LocalizationTest, LookupsWithoutATextGiveTheEmptyText) {
    WriteFile(kSmallFile);
    // German is used because EN_ONLY has no <de> element while YOUR_SCORE has one.
    texts_.init("German", log_);
    EXPECT_EQ(texts_.GetText("YOUR_SCORE"), "DEIN ERGEBNIS");
    EXPECT_EQ(texts_.GetText("EN_ONLY"), "");        // no German element, and no English fallback
    EXPECT_EQ(texts_.GetText("NO_SUCH_ID"), "");     // no node at all
    EXPECT_EQ(texts_.GetText("your_score"), "");     // IDs are case-sensitive
    EXPECT_EQ(texts_.GetText(LString::LANG_ID), "de");  // "lang_id", not the decoy "LANG_ID"

    texts_.init("Portuguese", log_);
    EXPECT_EQ(texts_.GetText("YOUR_SCORE"), "SUA PONTUAÇÃO");
    // The decoy node has only <en> and <de>, so in Portuguese its ID is known but has no text.
    EXPECT_EQ(texts_.GetText("LANG_ID"), "");
}

TEST_F(LocalizationTest, EveryLanguageGetsOneMapWithEveryNode) {
    WriteFile(kSmallFile);
    texts_.init("English", log_);
    // The maps are for en, de, fr, es, pt and it. The <sk> element of the first node does not add
    // a seventh.
    ASSERT_EQ(texts_.localizedContent.size(), 6u);
    for (const std::string& code : texts_.languages) {
        SCOPED_TRACE(code);
        // Must stop the test on failure, since at() below throws for a code without a map.
        ASSERT_TRUE(texts_.localizedContent.count(code));
        // The four nodes are lang_id, LANG_ID, YOUR_SCORE and EN_ONLY. A node without a text in
        // some language still has its entry there, so the German map also holds EN_ONLY, and IDs
        // that differ only in case are separate entries.
        EXPECT_EQ(texts_.localizedContent.at(code).size(), 4u);
    }
}

TEST_F(LocalizationTest, RepeatedIdKeepsTheFirstTextAndLaterNodesStillLoad) {
    WriteFile(R"(<stringresources><strings>
      <string id="BUY"><en>BUY</en><fr>ACHETER</fr></string>
      <string id="PLAY"><en>PLAY</en><fr>JOUER</fr></string>
      <string id="BUY"><en>PURCHASE</en><fr>ACQUÉRIR</fr></string>
      <string id="BACK"><en>BACK</en><fr>RETOUR</fr></string>
    </strings></stringresources>)");
    texts_.init("French", log_);
    EXPECT_EQ(texts_.GetText("BUY"), "ACHETER");
    EXPECT_EQ(texts_.GetText("PLAY"), "JOUER");
    EXPECT_EQ(texts_.GetText("BACK"), "RETOUR");  // after the repeated node
    // Reads the file a second time, so its warning is logged a second time as well.
    texts_.init("English", log_);
    EXPECT_EQ(texts_.GetText("BUY"), "BUY");
    EXPECT_EQ(texts_.GetText("BACK"), "BACK");

    // One warning per repetition, naming the ID, not one per language.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
    // One repeated node times two loads gives 2. A warning per language would give 12 with six
    // languages.
    EXPECT_EQ(LinesWith("\"BUY\""), 2u);  // one for each of the two loads
    // The same number as the lines naming "BUY", so nothing else in the file was warned about.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log_.Contains("line 4"));  // where the repetition is
}

TEST_F(LocalizationTest, DamagedFileGivesOneClearErrorAndEmptyTexts) {
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        const char* says;
    };
    const Case cases[] = {
        {"missing file", nullptr, "does not exist"},
        {"broken XML", "<stringresources><strings>\n<string id=\"BUY\"><en>BUY</en></strin>\n", "line 2"},
        {"empty file", "", "no root element"},
        {"not UTF-8", "<stringresources><strings><string id=\"A\"><fr>\xE9t\xE9</fr></string></strings></stringresources>",
         "UTF-8"},
        {"wrong root", "<resources><strings><string id=\"BUY\"><en>BUY</en></string></strings></resources>",
         "<stringresources>"},
        {"no strings element", "<stringresources><string id=\"BUY\"><en>BUY</en></string></stringresources>",
         "<strings>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good load first, so stale texts from it would show.
        WriteFile(kSmallFile);
        texts_.init("English", log_);
        // Proves that there is a text to lose; without it the empty result below could come from a
        // load that never worked.
        ASSERT_EQ(texts_.GetText("YOUR_SCORE"), "YOUR SCORE");

        // Only a null pointer removes the file. The "empty file" case has an empty string, which
        // is not null, and so leaves a file of zero bytes.
        if (c.content)
            WriteFile(c.content);
        else
            fs::remove(texts_.FilePath());
        // Drops whatever the good load logged, so the counts below belong to the damaged file
        // alone.
        log_.Clear();
        texts_.init("English", log_);

        EXPECT_EQ(texts_.GetText("YOUR_SCORE"), "");
        // Three of the damaged files contain a complete BUY node. Its text must not be taken over
        // from a file that is rejected as a whole.
        EXPECT_EQ(texts_.GetText("BUY"), "");
        // The language is set even when the file cannot be used.
        EXPECT_EQ(texts_.CurrentLanguage(), "en");
        // An ASSERT, because front() below needs at least one line.
        ASSERT_EQ(log_.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(log_.Lines().size(), 1u);
        const std::string& message = log_.Lines().front().text;
        // The message has to name the file as well as the fault, so that a player's log is enough
        // to find it.
        EXPECT_NE(message.find(texts_.FilePath().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST_F(LocalizationTest, NodesThatLoseOneTextAreSkippedWithAWarning) {
    // Three of the four nodes have a fault: no ID, a misspelt element name, and an unknown
    // language element <ge>. The last costs BUY only that one text; its English text still loads,
    // as does the PLAY node after it.
    WriteFile(R"(<stringresources><strings>
      <string><en>no id</en></string>
      <strnig id="TYPO"><en>typo</en></strnig>
      <string id="BUY"><en>BUY</en><ge>KAUFEN</ge></string>
      <string id="PLAY"><en>PLAY</en></string>
    </strings></stringresources>)");
    texts_.init("English", log_);
    EXPECT_EQ(texts_.GetText("BUY"), "BUY");
    EXPECT_EQ(texts_.GetText("PLAY"), "PLAY");
    EXPECT_EQ(texts_.GetText("TYPO"), "");
    // The node without an ID is not stored under the empty ID, which would give "no id" here.
    EXPECT_EQ(texts_.GetText(""), "");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
    // One warning for each of the three faults, none for the intact PLAY node.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log_.Contains("<strnig>"));
    EXPECT_TRUE(log_.Contains("<ge>"));
}

TEST(LocalizationLanguage, SystemLanguageComesFromTheDevice) {
    struct Case {
        const char* reported;
        SystemLanguage language;
    };
    // Here an unknown name stays Unknown. The change to English comes later, when init is given
    // the name "Unknown".
    const Case cases[] = {
        {"Portuguese", SystemLanguage::Portuguese}, {"German", SystemLanguage::German},
        {"Chinese", SystemLanguage::Chinese},       {"Slovak", SystemLanguage::Slovak},
        {"Unknown", SystemLanguage::Unknown},       {"Dutch", SystemLanguage::Unknown},
        {"portuguese", SystemLanguage::Unknown},    {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        engine::Device device;
        device.systemLanguage = c.reported;
        EXPECT_EQ(LocalizationManager::GetApplicationSystemLanguage(device), c.language);
    }
}

TEST(LocalizationLanguage, NamesOfTheLanguagesRoundTrip) {
    using L = SystemLanguage;
    // Lists the enumerators by hand, so a new language has to be added here to be checked. Unknown
    // has a name of its own and comes back as itself.
    for (L language : {L::Unknown, L::English, L::German, L::French, L::Spanish, L::Portuguese, L::Italian,
                       L::Chinese, L::Slovak}) {
        SCOPED_TRACE(std::string(SystemLanguageName(language)));
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language);
    }
    // The boot sequence hands the name of the device's language to init.
    EXPECT_EQ(SystemLanguageName(L::Italian), "Italian");
}

TEST(LStringIds, ValuesAreTheirNamesExceptLangId) {
    // The values are the keys looked up in the localisation file, so odd spellings such as
    // OPOSITE_LINE must stay as they are in both places. Corrected in the code alone, the lookup
    // would give an empty text.
    EXPECT_EQ(LString::LANG_ID, "lang_id");
    EXPECT_EQ(LString::OPOSITE_LINE, "OPOSITE_LINE");
    EXPECT_EQ(LString::NO_ENOUGH_MONEY, "NO_ENOUGH_MONEY");
    EXPECT_EQ(LString::TUTORIAL_13, "TUTORIAL_13");
    EXPECT_EQ(LString::ALL.front(), LString::LANG_ID);
    EXPECT_EQ(LString::ALL.back(), LString::POLICE);
    // A set drops repeats, so equal sizes mean that no two constants share a value.
    std::set<std::string_view> unique(LString::ALL.begin(), LString::ALL.end());
    EXPECT_EQ(unique.size(), LString::ALL.size());
    for (std::string_view id : LString::ALL) {
        if (id == LString::LANG_ID) continue;
        for (char ch : id) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_') << id;
    }
}

TEST(AssetFolder, LookupOrder) {
    const fs::path exeDir = fs::temp_directory_path() / ("nitro_exe_" + std::to_string(std::random_device{}()));
    fs::create_directories(exeDir);
    const fs::path builtIn = "/source/assets";

    // The path from the variable is taken without its folder having been created here, and the
    // same goes for the built-in path below.
    EXPECT_EQ(ChooseAssetDir("/opt/nitro/assets", exeDir, builtIn), fs::path("/opt/nitro/assets"));
    EXPECT_EQ(ChooseAssetDir(nullptr, exeDir, builtIn), builtIn);  // no assets next to the executable
    EXPECT_EQ(ChooseAssetDir("", exeDir, builtIn), builtIn);        // an empty variable counts as unset
    // With no executable folder the built-in path is used. An empty path joined with "assets"
    // would name a folder relative to the working directory instead.
    EXPECT_EQ(ChooseAssetDir(nullptr, {}, builtIn), builtIn);

    fs::create_directories(exeDir / "assets");
    // The same call as the second one above; only the new folder on disk changes the answer.
    EXPECT_EQ(ChooseAssetDir(nullptr, exeDir, builtIn), exeDir / "assets");
    EXPECT_EQ(ChooseAssetDir("/opt/nitro/assets", exeDir, builtIn), fs::path("/opt/nitro/assets"));
    // The checks are EXPECTs, so this line is reached after a failed one too.
    fs::remove_all(exeDir);
}

// An installed game (prefix/bin/nitrolanes) reads prefix/share/nitrolanes/assets,
// never the source tree it was built from.
TEST(AssetFolder, InstalledGameReadsItsPrefix) {
    const fs::path prefix = fs::temp_directory_path() / ("nitro_prefix_" + std::to_string(std::random_device{}()));
    const fs::path bin = prefix / "bin";
    // Found from the program's folder by way of its parent. Paths are compared by their parts and
    // not on disk, so a result spelled with ".." would not be equal to this one.
    const fs::path shared = prefix / "share" / "nitrolanes" / "assets";
    fs::create_directories(bin);
    const fs::path builtIn = "/source/assets";
    EXPECT_EQ(ChooseAssetDir(nullptr, bin, builtIn), builtIn);  // nothing installed yet

    fs::create_directories(shared);
    EXPECT_EQ(ChooseAssetDir(nullptr, bin, builtIn), shared);
    EXPECT_EQ(ChooseAssetDir("/opt/nitro/assets", bin, builtIn), fs::path("/opt/nitro/assets"));
    // Both folders exist from here on, so this decides the order between them.
    fs::create_directories(bin / "assets");  // a copy next to the program wins over the prefix
    EXPECT_EQ(ChooseAssetDir(nullptr, bin, builtIn), bin / "assets");
    fs::remove_all(prefix);
}

// ---- The game's own localisation file ----

// IDs whose texts the game puts on screen exactly as written (without turning
// "\n" into a line break).
bool ShownAsWritten(std::string_view id) {
    return id.starts_with("HINT_") || id.starts_with("TUTORIAL_") || id == LString::BRONZE_RACE ||
           id == LString::SILVER_RACE || id == LString::GOLD_RACE || id == LString::PLATINUM_RACE ||
           id == LString::CALIBRATING || id == LString::CALIBRATED;
}

// Works on the game's real file, so it writes nothing and has no folder to remove.
class GameTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.SetEcho(false);
        texts_.SetAssetDir(NITRO_ASSET_DIR);
    }
    engine::Log log_;
    LocalizationManager texts_;
};

TEST_F(GameTextsTest, EveryIdHasATextInEverySupportedLanguage) {
    struct Language {
        const char* name;
        const char* code;
    };
    const Language languages[] = {{"English", "en"}, {"German", "de"},     {"French", "fr"},
                                  {"Spanish", "es"}, {"Portuguese", "pt"}, {"Italian", "it"}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        texts_.init(language.name, log_);
        EXPECT_EQ(texts_.GetText(LString::LANG_ID), language.code);
        // The IDs come in three lists, and all of them must have texts in the one file.
        std::vector<std::string_view> ids(LString::ALL.begin(), LString::ALL.end());
        ids.insert(ids.end(), run_texts::ALL.begin(), run_texts::ALL.end());
        ids.insert(ids.end(), replay_texts::ALL.begin(), replay_texts::ALL.end());
        for (std::string_view id : ids) {
            const std::string text = texts_.GetText(id);
            EXPECT_FALSE(text.empty()) << id;
            // The missing text is already reported; front() and back() are undefined on an empty
            // string.
            if (text.empty()) continue;
            EXPECT_NE(text.front(), ' ') << id << " starts with a blank";
            EXPECT_NE(text.back(), ' ') << id << " ends with a blank";
            // A line break is stored in the file as a backslash followed by n. The check below
            // forbids even that pair for texts shown as written, where the player would see both
            // characters.
            EXPECT_EQ(text.find('\n'), std::string::npos) << id << ": a real line break; write \\n";
            if (ShownAsWritten(id)) {
                EXPECT_EQ(text.find("\\n"), std::string::npos) << id << " is shown as written";
            }
        }
    }
    // A clean file: no repeated IDs, no skipped nodes, nothing unreadable.
    EXPECT_EQ(log_.Lines().size(), 0u) << log_.Lines().front().text;
}

TEST_F(GameTextsTest, FileHoldsEachGameIdOnceAndNothingElse) {
    auto parsed = engine::LoadXmlFile(texts_.FilePath());
    ASSERT_TRUE(parsed) << parsed.error.Describe();
    // Reads the nodes directly and not through the manager, whose maps keep only the first of two
    // nodes with the same ID.
    XMLLocalizedStringContainer container;
    std::vector<std::string> warnings;
    // ReadFrom returns a value only when it fails; lesser faults are added to warnings.
    ASSERT_FALSE(container.ReadFrom(parsed.document->Root(), warnings).has_value());
    EXPECT_TRUE(warnings.empty());

    std::set<std::string_view> known(LString::ALL.begin(), LString::ALL.end());
    known.insert(run_texts::ALL.begin(), run_texts::ALL.end());
    known.insert(replay_texts::ALL.begin(), replay_texts::ALL.end());
    std::set<std::string> seen;
    for (const XMLLocalizedStringNode& node : container.xmlLocalizedStringNodes) {
        // The second member of insert's result is false when the ID was already in the set.
        EXPECT_TRUE(seen.insert(node.id).second) << node.id << " appears twice (line " << node.line << ")";
        EXPECT_TRUE(known.count(node.id)) << node.id << " is not a text ID of the game (line " << node.line << ")";
    }
    // The loop showed that the IDs in the file are known ones. With equally many on both sides no
    // known ID can be absent from the file, so the two sets are the same.
    EXPECT_EQ(seen.size(), known.size());
}

}  // namespace

namespace {

// The game's own file: places read as each language writes them.
TEST(GameTexts, PlacesAreWrittenInEachLanguagesOwnWay) {
    struct Case {
        const char* language;
        const char* first;
        const char* second;
        const char* third;
        const char* fifth;
    };
    // The texts are only the endings, without the number. The member fifth is compared with
    // ORDINAL_OTHER, the ending for places that have no ID of their own.
    const Case cases[] = {
        {"English", "st", "nd", "rd", "th"}, {"German", ".", ".", ".", "."},       {"French", "er", "e", "e", "e"},
        {"Spanish", ".º", ".º", ".º", ".º"}, {"Portuguese", "º", "º", "º", "º"}, {"Italian", "º", "º", "º", "º"},
    };
    engine::Log log;
    log.SetEcho(false);
    LocalizationManager texts;
    texts.SetAssetDir(NITRO_ASSET_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        texts.init(c.language, log);
        EXPECT_EQ(texts.GetText("ORDINAL_1"), c.first);
        EXPECT_EQ(texts.GetText("ORDINAL_2"), c.second);
        EXPECT_EQ(texts.GetText("ORDINAL_3"), c.third);
        EXPECT_EQ(texts.GetText("ORDINAL_OTHER"), c.fifth);
    }
}

// A race time reads as a stopwatch in the player's language: the language's
// own decimal mark, no unit after the colon's minutes.
TEST(GameTexts, RaceTimesUseEachLanguagesDecimalMark) {
    // 65.25 seconds is one minute and 5.25 seconds: the seconds are padded to two digits and the
    // fraction to three. 65.25 is exact as a float, so rounding plays no part.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "1:05.250s"}, {"German", "1:05,250s"},     {"French", "1:05,250s"},
        {"Spanish", "1:05,250s"}, {"Portuguese", "1:05,250s"}, {"Italian", "1:05,250s"},
    };
    engine::Log log;
    log.SetEcho(false);
    // FormatFloatToRaceTime is given only the time, so the language has to be set on the shared
    // manager and not on a local one.
    LocalizationManager& texts = LocalizationManager::Instance();
    texts.SetAssetDir(NITRO_ASSET_DIR);
    for (const auto& [language, time] : cases) {
        texts.init(language, log);
        EXPECT_EQ(X::FormatFloatToRaceTime(65.25f), time) << language;
    }
    // The shared manager outlives this test. Without this line later tests in the same process
    // would run in Italian, the last case.
    texts.init("English", log);
}

}  // namespace
