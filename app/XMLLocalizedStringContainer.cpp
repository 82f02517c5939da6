// Maps the elements of the localisation file onto the string records.
#include "app/XMLLocalizedStringContainer.h"

#include <array>
#include <utility>

#include "platform/xml.h"

namespace {

// Element name and field of every language the records carry.
using LanguageField = std::pair<std::string_view, std::string XMLLocalizedStringNode::*>;
// A new language needs its field in the node, a row here and a higher count. A count above the
// number of rows would leave an entry with an empty name and a null member pointer.
constexpr std::array<LanguageField, 9> kLanguageFields{{
    {"en", &XMLLocalizedStringNode::en},
    {"sk", &XMLLocalizedStringNode::sk},
    {"es", &XMLLocalizedStringNode::es},
    {"pt", &XMLLocalizedStringNode::pt},
    {"it", &XMLLocalizedStringNode::it},
    {"de", &XMLLocalizedStringNode::de},
    {"fr", &XMLLocalizedStringNode::fr},
    {"chn", &XMLLocalizedStringNode::chn},
    {"chns", &XMLLocalizedStringNode::chns},
}};

std::string AtLine(int line) { return line > 0 ? " at line " + std::to_string(line) : std::string(); }

}  // namespace

// The match is exact and case-sensitive. A known code whose text is empty still yields a pointer,
// and that pointer refers into this node.
const std::string* XMLLocalizedStringNode::TextFor(std::string_view code) const {
    for (const auto& [name, field] : kLanguageFields)
        if (name == code) return &(this->*field);
    return nullptr;
}

std::string* XMLLocalizedStringNode::TextFor(std::string_view code) {
    // as_const picks the const overload; without it this would call itself forever. Casting const
    // away is valid because this overload runs only on a non-const node.
    return const_cast<std::string*>(std::as_const(*this).TextFor(code));
}

std::optional<std::string> XMLLocalizedStringContainer::ReadFrom(const engine::XmlElement& root,
                                                                 std::vector<std::string>& warnings) {
    // Cleared before the checks, so a rejected document leaves the container empty rather than
    // holding earlier nodes.
    xmlLocalizedStringNodes.clear();
    if (root.Name() != "stringresources")
        return "the root element is <" + root.Name() + ">, expected <stringresources>";
    const engine::XmlElement* strings = root.FindChild("strings");
    if (!strings) return "<stringresources> has no <strings> element";

    for (const engine::XmlElement& element : strings->Children()) {
        if (element.Name() != "string") {
            warnings.push_back("unexpected element <" + element.Name() + ">" + AtLine(element.Line()) + " skipped");
            continue;
        }
        const std::string_view id = element.AttributeOr("id");
        // A missing id and an empty one are treated alike.
        if (id.empty()) {
            warnings.push_back("a <string> without an id" + AtLine(element.Line()) + " skipped");
            continue;
        }
        XMLLocalizedStringNode node;
        node.id = std::string(id);
        node.line = element.Line();
        for (const engine::XmlElement& text : element.Children()) {
            // If a language element is repeated within one string, the last one wins.
            if (std::string* field = node.TextFor(text.Name())) {
                *field = text.Text();
            } else {
                warnings.push_back("unknown language element <" + text.Name() + "> in \"" + node.id + "\"" +
                                   AtLine(text.Line()) + " skipped");
            }
        }
        // A repeated id adds a second node; nothing is merged here.
        xmlLocalizedStringNodes.push_back(std::move(node));
    }
    return std::nullopt;
}
