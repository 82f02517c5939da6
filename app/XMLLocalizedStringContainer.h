// The records the localisation file maps onto: one node per text ID with its
// text in every language of the file, and the container holding the nodes in
// file order. The layout read is
//   <stringresources><strings>
//     <string id="BUY"><en>BUY</en><de>KAUFEN</de>...</string>
//   </strings></stringresources>
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class XmlElement;
}

struct XMLLocalizedStringNode {
    std::string id;
    // The text in each language; empty when the node has no element for it.
    std::string en, sk, es, pt, it, de, fr, chn, chns;
    // Line of the node's element in the file, for messages.
    int line = 0;

    // The field named like a language code ("en", "de", ...), or null for a
    // code the records do not have.
    const std::string* TextFor(std::string_view code) const;
    std::string* TextFor(std::string_view code);
};

struct XMLLocalizedStringContainer {
    std::vector<XMLLocalizedStringNode> xmlLocalizedStringNodes;

    // Fills the container from a parsed document. Returns an error text when
    // the document is not a localisation file (wrong root, no "strings").
    // Faults that lose a single text (a "string" without an id, an element
    // the records have no field for) are added to `warnings` and skipped.
    std::optional<std::string> ReadFrom(const engine::XmlElement& root, std::vector<std::string>& warnings);
};
