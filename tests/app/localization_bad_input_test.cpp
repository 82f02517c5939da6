// The localisation file in bad shape: odd but readable nodes, cut or mangled
// copies of the game's own file, elements nested without end, odd device
// languages. Whatever the file holds, the load ends, the texts that can be read
// are there, and every fault is one log line naming the file (and the line
// where it is, when there is one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "platform/log.h"
#include "app/LocalizationManager.h"
#include "app/AssetDir.h"

namespace {

namespace fs = std::filesystem;

class LocalizationBadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = fs::temp_directory_path() / ("nitro_l10n_bad_" + std::to_string(std::random_device{}()));
        fs::create_directories(assets_ / "localized_texts");
        log_.SetEcho(false);
        texts_.SetAssetDir(assets_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(texts_.FilePath(), fs::perms::owner_read | fs::perms::owner_write, ec);
        fs::remove_all(assets_, ec);
    }

    void WriteFile(const std::string& content) {
        std::ofstream(texts_.FilePath(), std::ios::binary | std::ios::trunc) << content;
    }
    static std::string Wrap(const std::string& nodes) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<stringresources><strings>\n" + nodes +
               "\n</strings></stringresources>\n";
    }
    // Every line of the log names the file.
    void ExpectEveryLineNamesTheFile() const {
        for (const auto& line : log_.Lines()) {
            EXPECT_NE(line.text.find(texts_.FilePath().string()), std::string::npos) << line.text;
        }
    }

    fs::path assets_;
    engine::Log log_;
    LocalizationManager texts_;
};

// The game's own file, read once.
std::string GameFile() {
    std::ifstream in(FindAssetDir() / "localized_texts" / "LStrings.xml", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LocalizationBadInputTest, OddNodesLoadWhatTheyCanAndNameWhatTheyCannot) {
    const std::string huge(4 << 20, 'A');  // a 4 MB text
    struct Case {
        const char* name;
        std::string nodes;
        const char* id;        // looked up in English afterwards
        std::string expected;  // its text
        int warnings;
        const char* says;  // part of a warning, when there is one
    };
    const Case cases[] = {
        {"empty texts", R"(<string id="BUY"><en></en><de/></string>)", "BUY", "", 0, ""},
        {"no language elements", R"(<string id="BUY"></string>)", "BUY", "", 0, ""},
        {"an empty id", R"(<string id=""><en>x</en></string><string id="PLAY"><en>PLAY</en></string>)", "PLAY",
         "PLAY", 1, "without an id"},
        {"the id in another attribute", R"(<string name="BUY"><en>BUY</en></string>)", "BUY", "", 1, "without an id"},
        {"a huge text", "<string id=\"BIG\"><en>" + huge + "</en></string>", "BIG", huge, 0, ""},
        {"an id with quotes, blanks and letters of other scripts",
         R"(<string id="a &quot;b&quot; c ü 字"><en>odd</en></string>)", "a \"b\" c ü 字", "odd", 0, ""},
        {"entities, character references and CDATA",
         R"(<string id="E"><en>&lt;&amp;&gt; &#x1F600; <![CDATA[<raw>]]></en></string>)", "E",
         "<&> \xF0\x9F\x98\x80 <raw>", 0, ""},
        {"a language code with odd characters", R"(<string id="BUY"><en>BUY</en><de-DE>KAUFEN</de-DE></string>)",
         "BUY", "BUY", 1, "<de-DE>"},
        {"a string inside a string", R"(<string id="OUT"><en>out</en><string id="IN"><en>in</en></string></string>)",
         "IN", "", 1, "<string>"},
        {"the same id twice, differently cased", R"(<string id="buy"><en>a</en></string><string id="BUY"><en>b</en></string>)",
         "BUY", "b", 0, ""},
        {"the same id three times",
         R"(<string id="BUY"><en>1</en></string><string id="BUY"><en>2</en></string><string id="BUY"><en>3</en></string>)",
         "BUY", "1", 2, "appears again"},
        {"comments and processing instructions", R"(<!-- note --><?tool x?><string id="BUY"><en>BUY<!-- inline --></en></string>)",
         "BUY", "BUY", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        WriteFile(Wrap(c.nodes));
        texts_.init("English", log_);
        EXPECT_EQ(texts_.GetText(c.id), c.expected);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log_.Count(engine::LogLevel::Warning), static_cast<std::size_t>(c.warnings));
        if (c.warnings > 0) {
            EXPECT_TRUE(log_.Contains(c.says)) << log_.Lines().front().text;
        }
        ExpectEveryLineNamesTheFile();
    }
}

TEST_F(LocalizationBadInputTest, FilesThatCannotBeReadGiveOneErrorAndNoTexts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a folder in the place of the file", [](const fs::path& f) { fs::create_directory(f); }, "folder"},
        {"only a byte-order mark", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "\xEF\xBB\xBF"; },
         "no root element"},
        {"binary bytes", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string("\x00\x01\x02\xFF", 4); },
         "UTF-8"},
        {"a second root", [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << "<stringresources><strings/></stringresources>\n<stringresources/>";
         }, "line 2"},
        {"an unclosed attribute", [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << "<stringresources><strings>\n<string id=\"BUY><en>BUY</en></string>";
         }, "line 2"},
        {"UTF-16 text", [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << std::string("\xFF\xFE<\0s\0/\0>\0", 10);
         }, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        std::error_code ec;
        fs::remove_all(texts_.FilePath(), ec);
        c.make(texts_.FilePath());
        texts_.init("German", log_);
        EXPECT_EQ(texts_.GetText("BUY"), "");
        EXPECT_EQ(texts_.CurrentLanguage(), "de");
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
        EXPECT_NE(log_.Lines().front().text.find(c.says), std::string::npos) << log_.Lines().front().text;
        ExpectEveryLineNamesTheFile();
    }
}

TEST_F(LocalizationBadInputTest, ElementsNestedWithoutEndAreRefusedNotFollowed) {
    // A damaged or hostile file may open elements far deeper than any real
    // file; reading it must not run the program out of stack.
    std::string deep = "<stringresources><strings><string id=\"BUY\"><en>BUY</en></string>";
    constexpr int kDepth = 200000;
    deep.reserve(deep.size() + kDepth * 7 + 64);
    for (int i = 0; i < kDepth; ++i) deep += "<a>";
    for (int i = 0; i < kDepth; ++i) deep += "</a>";
    deep += "</strings></stringresources>";
    WriteFile(deep);
    texts_.init("English", log_);
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log_.Contains("nested")) << log_.Lines().front().text;
    EXPECT_TRUE(log_.Contains("line 1")) << log_.Lines().front().text;
    ExpectEveryLineNamesTheFile();
}

TEST_F(LocalizationBadInputTest, CutAndMangledCopiesOfTheGameFileNeverBreakTheLoad) {
    const std::string game = GameFile();
    ASSERT_GT(game.size(), 1000u);
    // Cut at many places, and with single bytes changed: each load must end
    // with either the texts or one error line with a place in the file.
    std::mt19937 random(20261223);
    for (int trial = 0; trial < 200; ++trial) {
        std::string text = game;
        const bool cut = trial % 2 == 0;
        if (cut) {
            text.resize(random() % game.size());
        } else {
            for (int flips = 1 + random() % 4; flips > 0; --flips) {
                text[random() % text.size()] = static_cast<char>(random());
            }
        }
        SCOPED_TRACE((cut ? "cut to " : "mangled, trial ") + std::to_string(cut ? text.size() : trial));
        log_.Clear();
        WriteFile(text);
        texts_.init("French", log_);
        ExpectEveryLineNamesTheFile();
        const std::size_t errors = log_.Count(engine::LogLevel::Error);
        ASSERT_LE(errors, 1u);
        if (errors == 1) {
            EXPECT_EQ(texts_.GetText("BUY"), "") << "a file that cannot be read gives no texts";
        } else {
            EXPECT_EQ(texts_.localizedContent.size(), 6u);
        }
    }
}

TEST_F(LocalizationBadInputTest, OddDeviceLanguagesGiveEnglish) {
    WriteFile(Wrap(R"(<string id="lang_id"><en>en</en><de>de</de></string>)"));
    const std::string long_name(100000, 'G');
    const char* const names[] = {"German\n", " German", "GERMAN", "de", "de_DE.UTF-8", "../German",
                                 "\xFF\xFE", long_name.c_str()};
    for (const char* name : names) {
        SCOPED_TRACE(std::string(name).substr(0, 20));
        texts_.init(name, log_);
        EXPECT_EQ(texts_.CurrentLanguage(), "en");
        EXPECT_EQ(texts_.GetText("lang_id"), "en");
    }
    texts_.init(std::string_view("German\0x", 8), log_);
    EXPECT_EQ(texts_.CurrentLanguage(), "en") << "a name with a NUL inside is not German";
    EXPECT_EQ(log_.Lines().size(), 0u);
}

}  // namespace

namespace {

// A file without a language's column at all: that language shows the English
// texts (one warning says so), while a single text missing in a language that
// is in the file stays empty.
TEST_F(LocalizationBadInputTest, ALanguageMissingFromTheWholeFileShowsEnglish) {
    WriteFile(Wrap("<string id=\"BUY\"><en>BUY</en><fr>ACHETER</fr></string>\n"
                   "<string id=\"PLAY\"><en>PLAY</en></string>"));
    struct Case {
        const char* language;
        const char* buy;
        const char* play;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"German", "BUY", "PLAY", 1},   // no German text anywhere
        {"French", "ACHETER", "", 0},   // French is there; PLAY lacks it
        {"English", "BUY", "PLAY", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        log_.Clear();
        const std::size_t before = log_.Written(engine::LogLevel::Warning);
        texts_.init(c.language, log_);
        EXPECT_EQ(texts_.GetText("BUY"), c.buy);
        EXPECT_EQ(texts_.GetText("PLAY"), c.play);
        EXPECT_EQ(log_.Written(engine::LogLevel::Warning) - before, c.warnings);
        ExpectEveryLineNamesTheFile();
    }
}

// Many texts: every element still knows its own line (the line index that
// makes a large file load in linear time).
TEST_F(LocalizationBadInputTest, AFileOfManyTextsLoadsWithItsLinesRight) {
    constexpr int kTexts = 40000;
    std::string nodes;
    for (int i = 0; i < kTexts; ++i) nodes += "<string id=\"T" + std::to_string(i) + "\"><en>t</en></string>\n";
    // The last text is given twice; the warning names both lines.
    nodes += "<string id=\"T" + std::to_string(kTexts - 1) + "\"><en>again</en></string>";
    WriteFile(Wrap(nodes));
    texts_.init("English", log_);
    EXPECT_EQ(texts_.GetText("T39999"), "t");
    // Line 1 is the declaration and line 2 opens the strings.
    EXPECT_TRUE(log_.Contains("at line " + std::to_string(kTexts + 3))) << log_.Lines().back().text;
    EXPECT_TRUE(log_.Contains("from line " + std::to_string(kTexts + 2)));
}

}  // namespace
