// SetLocalizedText: one lookup when the label starts, then the label is left alone.
#include "ui/SetLocalizedText.h"

#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"
#include "app/LocalizationManager.h"
#include "ui/TextCase.h"

// Turns a looked-up text into the label on the mesh: line breaks are expanded first, then the
// letter case is applied. The order matters, because upper or title case would turn the "n" of a
// backslash-n mark into "N", which is no longer recognised as a break.
std::optional<std::string> LocalizedLabel(std::string_view text, Letters letters, std::string_view language) {
    const std::string lines = ExpandLineBreaks(text);
    switch (letters) {
        case Letters::UPPER_CASE:
            return Utf8ToUpper(lines);
        case Letters::LOWER_CASE:
            return Utf8ToLower(lines);
        case Letters::UPPER_FIRST:
            // The language picks the rule: "NEW BEST" becomes "New Best" for "en", "New best" for
            // "fr", and stays "NEW BEST" for "de".
            return Utf8ToTitleFor(lines, language);
    }
    return std::nullopt;
}

const engine::ClassInfo& SetLocalizedText::StaticClass() {
    static const auto info =
        engine::DescribeClass<SetLocalizedText, engine::Component>("SetLocalizedText", [](auto& c) {
            c.Field("StringID", &SetLocalizedText::StringID);
            c.Field("letters", &SetLocalizedText::letters);
        });
    return info;
}

void SetLocalizedText::OnFirstFrame() { Apply(); }

void SetLocalizedText::Apply() {
    const LocalizationManager& texts = localization ? *localization : LocalizationManager::Instance();
    std::optional<std::string> label = LocalizedLabel(texts.GetText(StringID), letters, texts.CurrentLanguage());
    if (!label) return;
    // An object without a text mesh is passed over silently.
    if (auto* mesh = Object().GetComponent<engine::TextMesh>()) mesh->SetText(*label);
}
