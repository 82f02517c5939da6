// The XML reader: the element tree it builds, and the errors (with their place
// in the text) for documents it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "platform/xml.h"

using engine::FindInvalidUtf8;
using engine::LineAndColumn;
using engine::LoadXmlFile;
using engine::ParseXml;
using engine::XmlElement;

namespace {

TEST(XmlReader, BuildsElementsAttributesAndText) {
    auto result = ParseXml(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- a comment before the root -->\n"
        "<root version=\"2\">\n"
        "  <item id=\"a\" note=\"x &amp; y\">caf\xC3\xA9 &lt;3&gt;</item>\n"
        "  <item id=\"b\"><![CDATA[<raw>]]> tail<!-- skipped --> end</item>\n"
        "  <group>before<inner>inside</inner>after</group>\n"
        "  <empty/>\n"
        "</root>\n");
    // A fatal check, because the document is dereferenced next; on failure it prints the reader's
    // own error.
    ASSERT_TRUE(result) << result.error.Describe();
    const XmlElement& root = result.document->Root();
    EXPECT_EQ(root.Name(), "root");
    EXPECT_EQ(root.AttributeOr("version"), "2");
    EXPECT_EQ(root.Line(), 3);
    // The line breaks and indentation between the elements do not become children. The check is
    // fatal because the children are indexed below.
    ASSERT_EQ(root.Children().size(), 4u);

    const XmlElement& a = root.Children()[0];
    EXPECT_EQ(a.Name(), "item");
    EXPECT_EQ(a.AttributeOr("id"), "a");
    EXPECT_EQ(a.AttributeOr("note"), "x & y");
    EXPECT_EQ(a.Text(), "caf\xC3\xA9 <3>");
    EXPECT_EQ(a.Line(), 4);
    // Columns count from 1, so two spaces of indentation put the opening bracket at 3.
    EXPECT_EQ(a.Column(), 3);

    // CDATA and character data join in order; comments leave no trace.
    EXPECT_EQ(root.Children()[1].Text(), "<raw> tail end");
    // Text of child elements is not the parent's text.
    const XmlElement& group = root.Children()[2];
    // The pieces on either side of the inner element are joined with no separator.
    EXPECT_EQ(group.Text(), "beforeafter");
    ASSERT_NE(group.FindChild("inner"), nullptr);
    EXPECT_EQ(group.FindChild("inner")->Text(), "inside");

    const XmlElement& empty = root.Children()[3];
    EXPECT_EQ(empty.Text(), "");
    EXPECT_TRUE(empty.Children().empty());
    EXPECT_FALSE(empty.FindAttribute("id").has_value());
    EXPECT_EQ(empty.AttributeOr("id", "none"), "none");
    EXPECT_EQ(root.FindChild("missing"), nullptr);
    // Comparing addresses shows that FindChild hands out the element in the tree, not a copy.
    EXPECT_EQ(root.FindChild("item"), &a);  // the first of that name
}

// FindAttribute returns an optional so that an empty value can be told from a missing attribute,
// which AttributeOr with its default fallback cannot do.
TEST(XmlReader, AttributeThatIsPresentButEmptyIsFound) {
    auto result = ParseXml("<r id=\"\"/>");
    ASSERT_TRUE(result);
    auto id = result.document->Root().FindAttribute("id");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, "");
}

TEST(XmlReader, ByteOrderMarkIsSkippedAndPlacesStillCountFromTheTextStart) {
    auto ok = ParseXml("\xEF\xBB\xBF<r>\n<c/></r>");
    ASSERT_TRUE(ok) << ok.error.Describe();
    EXPECT_EQ(ok.document->Root().Name(), "r");
    EXPECT_EQ(ok.document->Root().Children().at(0).Line(), 2);

    auto bad = ParseXml("\xEF\xBB\xBF<r></x>");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error.line, 1);
    // Offsets count bytes of the input with the three-byte mark included. This is a lower bound,
    // leaving open where in the wrong end tag the error points.
    EXPECT_GE(bad.error.offset, 3u + 3u);  // past the mark and "<r>"
}

// Rows that leave the message open use an empty string, which find() locates at position 0 in any
// message, so that check passes for them.
TEST(XmlReader, RefusedDocumentsSayWhatAndWhere) {
    struct Case {
        const char* name;
        const char* text;
        int line;         // 0: any line
        const char* says; // part of the message
    };
    const Case cases[] = {
        {"mismatched end tag", "<a>\n<b>\n</a>", 3, ""},
        {"unclosed root", "<a>\n<b></b>\n", 0, ""},
        {"empty text", "", 1, "no root element"},
        {"only a declaration", "<?xml version=\"1.0\"?>\n", 0, "no root element"},
        {"two roots", "<a/>\n<b/>", 2, "second root element <b>"},
        {"text after the root", "<a/>\nstray", 2, "outside the root"},
        {"Latin-1 byte instead of UTF-8", "<a>\ncaf\xE9</a>", 2, "UTF-8"},
        {"broken attribute", "<a id=x/>", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = ParseXml(c.text);
        ASSERT_FALSE(result);
        EXPECT_FALSE(result.error.message.empty());
        if (c.line) {
            EXPECT_EQ(result.error.line, c.line);
        }
        EXPECT_GE(result.error.line, 1);
        EXPECT_NE(result.error.message.find(c.says), std::string::npos) << result.error.message;
        EXPECT_NE(result.error.Describe().find("line "), std::string::npos);
    }
}

// The offset is that of the byte that starts the bad sequence, not of the byte that reveals it: in
// "ok\xE2\x82" the text ends at 4 but the answer is 2, and "\xC3(" gives 0 although the bracket is
// what breaks it.
TEST(XmlReader, InvalidUtf8IsFoundAtItsFirstBadByte) {
    struct Case {
        const char* name;
        std::string text;
        // Empty means valid text; 0 is a real answer, a fault at the very first byte.
        std::optional<std::size_t> bad;
    };
    const Case cases[] = {
        {"ASCII", "plain", std::nullopt},
        {"two, three and four byte forms", "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E", std::nullopt},
        {"lone continuation byte", "ab\x80", 2},
        {"overlong slash", "a\xC0\xAF", 1},
        {"overlong three-byte form", "\xE0\x80\xAF", 0},
        {"surrogate", "x\xED\xA0\x80", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"cut short at the end", "ok\xE2\x82", 2},
        {"lead byte followed by ASCII", "\xC3(", 0},
        {"0xFF", "\xFF", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindInvalidUtf8(c.text), c.bad);
    }
}

TEST(XmlReader, LineAndColumnOfOffsets) {
    const std::string_view text = "ab\ncd\n\nx";
    EXPECT_EQ(LineAndColumn(text, 0), (std::pair{1, 1}));
    EXPECT_EQ(LineAndColumn(text, 2), (std::pair{1, 3}));  // the line break itself
    EXPECT_EQ(LineAndColumn(text, 3), (std::pair{2, 1}));
    EXPECT_EQ(LineAndColumn(text, 7), (std::pair{4, 1}));
    EXPECT_EQ(LineAndColumn(text, 99), (std::pair{4, 2}));  // clamped to the end
}

class XmlFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test runs going on at the same time out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("nitro_xml_test_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
    }
    // GoogleTest calls this even when a fatal check has ended the test body early, so the folder
    // does not stay behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(XmlFileTest, LoadsAFileAndReportsMissingOnes) {
    const auto path = dir_ / "doc.xml";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadXmlFile opens the file.
    std::ofstream(path, std::ios::binary) << "<doc><x>1</x></doc>";
    auto loaded = LoadXmlFile(path);
    ASSERT_TRUE(loaded) << loaded.error.Describe();
    EXPECT_EQ(loaded.document->Root().FindChild("x")->Text(), "1");

    auto missing = LoadXmlFile(dir_ / "nope.xml");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error.message.find("does not exist"), std::string::npos);
    EXPECT_EQ(missing.error.line, 0);
    EXPECT_EQ(missing.error.Describe(), missing.error.message);  // no line to show

    // A path that exists but is a folder gets its own message, distinct from the one for a missing
    // file.
    auto folder = LoadXmlFile(dir_);
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error.message.find("folder"), std::string::npos);
}

}  // namespace
