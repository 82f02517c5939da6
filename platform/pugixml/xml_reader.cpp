// XML reader backed by pugixml: parses the text with pugixml, checks what
// pugixml is lenient about (UTF-8, a single root element, stray text outside
// it) and copies the element tree into the engine's own read-only records,
// so no pugixml type leaves this file.
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/xml.h"

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Deepest element nesting a document may have. Real content files need a
// handful of levels; the limit keeps a damaged or hostile file from making
// the copy below (which recurses once per level) run out of stack.
constexpr int kMaxDepth = 256;

// The first element nested deeper than kMaxDepth below `root` (the root is at
// depth 1), or an empty node. Walks the tree without recursion.
pugi::xml_node FindTooDeep(const pugi::xml_node& root) {
    int depth = 1;
    pugi::xml_node node = root;
    while (node) {
        pugi::xml_node child = node.first_child();
        while (child && child.type() != pugi::node_element) child = child.next_sibling();
        if (child) {
            if (++depth > kMaxDepth) return child;
            node = child;
            continue;
        }
        // No element below: the next element sibling here or up the tree.
        while (node != root) {
            pugi::xml_node next = node.next_sibling();
            while (next && next.type() != pugi::node_element) next = next.next_sibling();
            if (next) {
                node = next;
                break;
            }
            node = node.parent();
            --depth;
        }
        if (node == root) break;
    }
    return {};
}

XmlError MakeError(std::string_view source, std::size_t offset, std::string message) {
    XmlError error;
    error.message = std::move(message);
    error.offset = offset;
    auto [line, column] = LineAndColumn(source, offset);
    error.line = line;
    error.column = column;
    return error;
}

bool IsBlank(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

}  // namespace

// Copies a pugixml tree into XmlElement records; a friend of both records.
class XmlBuilder {
public:
    // `source` is the whole text as given and `base` the number of bytes in
    // front of what pugixml saw (a byte-order mark), so offsets point into
    // the original text.
    XmlBuilder(std::string_view source, std::size_t base) : source_(source), base_(base) {
        // Where each line starts, found once: every element's line and
        // column is then a binary search, so a file of many elements loads
        // in time linear in its size.
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < source_.size(); ++i)
            if (source_[i] == '\n') lineStarts_.push_back(i + 1);
    }

    XmlDocument Build(const pugi::xml_node& root) const {
        XmlDocument document;
        Copy(root, document.root_);
        return document;
    }

private:
    void Copy(const pugi::xml_node& from, XmlElement& to) const {
        to.name_ = from.name();
        std::ptrdiff_t offset = from.offset_debug();
        if (offset >= 0) {
            // pugixml points at the name; the element starts at its '<'.
            std::size_t at = base_ + static_cast<std::size_t>(offset);
            if (at > 0 && at <= source_.size() && source_[at - 1] == '<') --at;
            auto [line, column] = LineAndColumnOf(at);
            to.line_ = line;
            to.column_ = column;
        }
        for (const pugi::xml_attribute& a : from.attributes()) to.attributes_.push_back({a.name(), a.value()});
        for (const pugi::xml_node& child : from.children()) {
            switch (child.type()) {
                case pugi::node_element:
                    to.children_.emplace_back();
                    Copy(child, to.children_.back());
                    break;
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    to.text_ += child.value();
                    break;
                default:  // comments, processing instructions
                    break;
            }
        }
    }

    // The same as LineAndColumn(source_, offset).
    std::pair<int, int> LineAndColumnOf(std::size_t offset) const {
        if (offset > source_.size()) offset = source_.size();
        // The last line start at or before the offset.
        const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        const std::size_t line = static_cast<std::size_t>(after - lineStarts_.begin());
        return {static_cast<int>(line), static_cast<int>(offset - lineStarts_[line - 1]) + 1};
    }

    std::string_view source_;
    std::size_t base_;
    std::vector<std::size_t> lineStarts_;
};

std::string XmlError::Describe() const {
    std::ostringstream out;
    out << message;
    if (line > 0) out << " (line " << line << ", column " << column << ")";
    return out.str();
}

std::optional<std::string_view> XmlElement::FindAttribute(std::string_view name) const {
    for (const Attribute& a : attributes_)
        if (a.name == name) return std::string_view(a.value);
    return std::nullopt;
}

std::string_view XmlElement::AttributeOr(std::string_view name, std::string_view fallback) const {
    auto value = FindAttribute(name);
    return value ? *value : fallback;
}

const XmlElement* XmlElement::FindChild(std::string_view name) const {
    for (const XmlElement& child : children_)
        if (child.name_ == name) return &child;
    return nullptr;
}

std::pair<int, int> LineAndColumn(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(offset - lineStart) + 1};
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t min = 0;
        char32_t value = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, value = lead & 0x07;
        } else {
            return i;  // a continuation byte or 0xF8..0xFF where a character should start
        }
        if (i + length > size) return i;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return i;
            value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return i;
        i += length;
    }
    return std::nullopt;
}

XmlParseResult ParseXml(std::string_view text) {
    XmlParseResult result;
    std::size_t base = 0;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) base = kByteOrderMark.size();
    const std::string_view body = text.substr(base);

    if (auto bad = FindInvalidUtf8(body)) {
        result.error = MakeError(text, base + *bad, "the text is not valid UTF-8");
        return result;
    }

    // Parsed as a fragment so that pugixml keeps top-level text and every
    // top-level element; the checks below then hold the document to one root.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!parsed) {
        const std::string message =
            parsed.status == pugi::status_no_document_element ? "no root element" : parsed.description();
        result.error = MakeError(text, base + static_cast<std::size_t>(parsed.offset), message);
        return result;
    }

    // pugixml accepts several top-level elements and keeps top-level text;
    // a document has exactly one root and nothing else but markup around it.
    pugi::xml_node root;
    for (const pugi::xml_node& node : doc.children()) {
        const std::size_t at = base + static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
        if (node.type() == pugi::node_element) {
            if (root) {
                result.error = MakeError(text, at, std::string("a second root element <") + node.name() + "> after <" +
                                                       root.name() + ">");
                return result;
            }
            root = node;
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) && !IsBlank(node.value())) {
            // Point at the first visible character, not the line break before it.
            const std::string_view value = node.value();
            const std::size_t lead = std::min(value.find_first_not_of(" \t\r\n"), value.size());
            result.error = MakeError(text, at + lead, "text outside the root element");
            return result;
        }
    }
    if (!root) {
        result.error = MakeError(text, text.size(), "no root element");
        return result;
    }

    if (const pugi::xml_node deep = FindTooDeep(root)) {
        const std::size_t at = base + static_cast<std::size_t>(std::max<std::ptrdiff_t>(deep.offset_debug() - 1, 0));
        result.error = MakeError(text, at, "elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return result;
    }

    result.document = XmlBuilder(text, base).Build(root);
    return result;
}

XmlParseResult LoadXmlFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        XmlParseResult result;
        result.error.message = "a folder is in the place of the file";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        XmlParseResult result;
        result.error.message = std::filesystem::exists(path, ec) ? "the file cannot be opened" : "the file does not exist";
        return result;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        XmlParseResult result;
        result.error.message = "the file cannot be read";
        return result;
    }
    return ParseXml(text);
}

}  // namespace engine
