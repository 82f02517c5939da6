// LocalizationManager: loading the localisation file, choosing the language
// and looking texts up.
#include "app/LocalizationManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/xml.h"
#include "app/XMLLocalizedStringContainer.h"
#include "app/AssetDir.h"

namespace {

// Loads the localisation file into one text map per language code and answers lookups from the map
// of the current language. init empties the maps, lets initStrings fill them and then sets the
// current language, so GetText has nothing to read before it has run. When the file cannot be read
// or used, the maps stay empty and lookups give empty strings. A small table converts between
// SystemLanguage values and their names in both directions.
struct NamedLanguage {
    SystemLanguage language;
    std::string_view name;
};
constexpr std::array<NamedLanguage, 9> kLanguageNames{{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::Slovak, "Slovak"},
}};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const NamedLanguage& entry : kLanguageNames)
        if (entry.language == language) return entry.name;
    return "Unknown";
}

// The match is exact, including case: "German" is found, "german" gives Unknown.
SystemLanguage SystemLanguageFromName(std::string_view name) {
    for (const NamedLanguage& entry : kLanguageNames)
        if (entry.name == name) return entry.language;
    return SystemLanguage::Unknown;
}

LocalizationManager& LocalizationManager::Instance() {
    static LocalizationManager instance;
    return instance;
}

LocalizationManager::LocalizationManager() = default;

std::filesystem::path LocalizationManager::FilePath() const {
    // A folder set in assetDir_ replaces the whole search, the environment variable included.
    const std::filesystem::path dir = assetDir_.empty() ? FindAssetDir() : assetDir_;
    return dir / (std::string(kResourcePath) + ".xml");
}

void LocalizationManager::init(std::string_view currentLanguage, engine::Log& log) {
    // Cleared here because initStrings returns early on a bad file, which would otherwise leave
    // the texts of an earlier call in place.
    localizedContent.clear();
    initStrings(log);
    auto code = engineLanguages.find(currentLanguage);
    _currentLanguage = code != engineLanguages.end() ? code->second : "en";
    if (std::find(missingColumns_.begin(), missingColumns_.end(), _currentLanguage) != missingColumns_.end())
        log.Warning("Localisation file " + FilePath().string() + " has no texts in \"" + _currentLanguage +
                    "\"; the English texts are shown instead");
}

void LocalizationManager::initStrings(engine::Log& log) {
    const std::filesystem::path path = FilePath();
    const std::string file = path.string();

    const engine::XmlParseResult parsed = engine::LoadXmlFile(path);
    if (!parsed) {
        log.Error("Localisation file " + file + " cannot be read: " + parsed.error.Describe() +
                  "; the game runs without texts");
        return;
    }
    XMLLocalizedStringContainer container;
    std::vector<std::string> warnings;
    if (auto fault = container.ReadFrom(parsed.document->Root(), warnings)) {
        log.Error("Localisation file " + file + " cannot be used: " + *fault + "; the game runs without texts");
        return;
    }
    for (const std::string& warning : warnings) log.Warning("Localisation file " + file + ": " + warning);

    // A text ID given twice is a fault of the file: the first node wins, so
    // one stray copy cannot change a text that was already right.
    std::map<std::string_view, const XMLLocalizedStringNode*> firstNode;
    // These pointers, like the keys of firstNode, refer into container, so it must stay alive and
    // unchanged until the texts are copied below. This list also keeps the order of the file,
    // which the map, sorted by ID, does not.
    std::vector<const XMLLocalizedStringNode*> kept;
    kept.reserve(container.xmlLocalizedStringNodes.size());
    for (const XMLLocalizedStringNode& node : container.xmlLocalizedStringNodes) {
        // emplace leaves an existing entry alone, so for a repeated ID `it` leads to the first
        // node, whose line the warning names.
        auto [it, added] = firstNode.emplace(node.id, &node);
        if (added) {
            kept.push_back(&node);
        } else {
            log.Warning("Localisation file " + file + ": text ID \"" + node.id + "\" appears again at line " +
                        std::to_string(node.line) + "; the text from line " + std::to_string(it->second->line) +
                        " is kept");
        }
    }

    // A language that no text of the file is written in (its column left
    // out of the file) shows the English texts rather than none at all. A
    // single text missing in a language stays empty.
    missingColumns_.clear();
    for (const std::string& code : languages) {
        // One non-empty text is enough for a language to count as present: with 1 of 300 texts
        // filled in, the other 299 stay empty.
        const bool any = std::any_of(kept.begin(), kept.end(),
                                     [&](const XMLLocalizedStringNode* node) { return !node->TextFor(code)->empty(); });
        // A language without texts gets a full map under its own code, filled from the first entry
        // of languages, so GetText needs no fallback of its own.
        const std::string& from = any ? code : languages.front();
        if (!any && code != languages.front()) missingColumns_.push_back(code);
        TextMap texts;
        // The result of TextFor is dereferenced here, so each code in languages must be one it has
        // a text for, even if an empty one.
        for (const XMLLocalizedStringNode* node : kept) texts.emplace(node->id, *node->TextFor(from));
        localizedContent[code] = std::move(texts);
    }
}

// Returns a copy, which stays valid after a later init. An unknown ID gives an empty string, which
// the caller cannot tell from a text left empty in the file.
std::string LocalizationManager::GetText(std::string_view ID) const {
    auto language = localizedContent.find(_currentLanguage);
    if (language == localizedContent.end()) return {};
    auto text = language->second.find(ID);
    if (text == language->second.end()) return {};
    return text->second;
}

SystemLanguage LocalizationManager::GetApplicationSystemLanguage(const engine::Device& device) {
    return SystemLanguageFromName(device.systemLanguage);
}
