// XML reader: parses a UTF-8 XML text into a small read-only tree of elements
// (name, attributes, child elements, element text). Comments, processing
// instructions and the document type are dropped. A text that cannot be read
// gives an error message with the line, column and byte offset of the fault,
// so the game can say exactly what is wrong with a damaged content file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class XmlElement {
public:
    struct Attribute {
        std::string name;
        std::string value;
    };

    const std::string& Name() const { return name_; }
    // The element's own text: its character data and CDATA sections joined in
    // order, entities resolved, nothing trimmed. Text inside child elements is
    // not part of it.
    const std::string& Text() const { return text_; }
    const std::vector<Attribute>& Attributes() const { return attributes_; }
    // The value of the attribute, or nothing when the element has none of that name.
    std::optional<std::string_view> FindAttribute(std::string_view name) const;
    // The value of the attribute, or the empty text.
    std::string_view AttributeOr(std::string_view name, std::string_view fallback = {}) const;
    // Child elements in document order.
    const std::vector<XmlElement>& Children() const { return children_; }
    // The first child element with this name, or null.
    const XmlElement* FindChild(std::string_view name) const;
    // Where the element starts in the source text (1-based line and column).
    int Line() const { return line_; }
    int Column() const { return column_; }

private:
    friend class XmlBuilder;
    std::string name_;
    std::string text_;
    std::vector<Attribute> attributes_;
    std::vector<XmlElement> children_;
    int line_ = 0;
    int column_ = 0;
};

class XmlDocument {
public:
    const XmlElement& Root() const { return root_; }

private:
    friend class XmlBuilder;
    XmlElement root_;
};

struct XmlError {
    std::string message;     // what is wrong, in plain words
    std::size_t offset = 0;  // byte offset into the text
    int line = 0;            // 1-based
    int column = 0;          // 1-based, in bytes

    // "message (line L, column C)"
    std::string Describe() const;
};

struct XmlParseResult {
    std::optional<XmlDocument> document;  // set when the text was read
    XmlError error;                       // meaningful when it was not

    explicit operator bool() const { return document.has_value(); }
};

// Parses a whole document. The text must be UTF-8 (a leading byte-order mark
// is allowed) and hold exactly one root element, with elements nested at most
// 256 levels deep.
XmlParseResult ParseXml(std::string_view text);

// Reads the file and parses it. A file that cannot be opened gives an error
// at line 0 saying so.
XmlParseResult LoadXmlFile(const std::filesystem::path& path);

// Line and column (1-based, column in bytes) of a byte offset into a text.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t offset);

// Offset of the first byte that is not part of valid UTF-8, or nothing when the
// whole text is valid. Overlong forms, surrogates and values past U+10FFFF count
// as invalid.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);

}  // namespace engine
