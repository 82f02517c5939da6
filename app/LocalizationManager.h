// LocalizationManager: the game's texts in the player's language. It loads the
// localisation file once at start, picks the language from the device's
// language (English when the game has no translation for it) and answers
// lookups by text ID. One instance serves the whole application; tests make
// their own.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <string_view>

#include "platform/log.h"

namespace engine {
struct Device;
}  // namespace engine

// The languages a device can report, by their English names.
enum class SystemLanguage { Unknown, English, German, French, Spanish, Portuguese, Italian, Chinese, Slovak };

// "English", "German", ... and "Unknown".
std::string_view SystemLanguageName(SystemLanguage language);
// The language with exactly this name (case-sensitive); Unknown for any other text.
SystemLanguage SystemLanguageFromName(std::string_view name);

class LocalizationManager {
public:
    // Path of the localisation file below the asset folder, without extension.
    static constexpr std::string_view kResourcePath = "localized_texts/LStrings";

    // The application's instance, created on first use.
    static LocalizationManager& Instance();

    LocalizationManager();

    // Where initStrings reads from (default: FindAssetDir()). Set before init.
    void SetAssetDir(std::filesystem::path assetDir) { assetDir_ = std::move(assetDir); }
    // <asset dir>/localized_texts/LStrings.xml
    std::filesystem::path FilePath() const;

    // Loads the file and picks the language by its English name ("German");
    // a name the game has no translation for gives English. Messages about
    // the file go to `log` (the caller's scene log, or the process-wide one).
    void init(std::string_view currentLanguage, engine::Log& log = engine::Log::Default());
    // Loads the file into localizedContent: one map per language, each with
    // one entry per text ID. A missing or unreadable file logs one error
    // naming the file and what is wrong, and leaves every text empty. A text
    // ID that appears again keeps its first text and logs a warning.
    void initStrings(engine::Log& log = engine::Log::Default());
    // The text of `ID` in the current language, or the empty text when the
    // ID is unknown or has no translation in that language (there is no
    // fallback to English).
    std::string GetText(std::string_view ID) const;

    // The device's language. The host reports it in the device record (the
    // desktop host from the locale environment; a phone host from the
    // system's locale); any name the game does not know reads as Unknown.
    static SystemLanguage GetApplicationSystemLanguage(const engine::Device& device);

    // Code of the language in use: "en", "de", "fr", "es", "pt" or "it".
    const std::string& CurrentLanguage() const { return _currentLanguage; }

    using TextMap = std::map<std::string, std::string, std::less<>>;
    // Language code → (text ID → text).
    std::map<std::string, TextMap, std::less<>> localizedContent;
    // The loaded languages, in loading order.
    const std::array<std::string, 6> languages{"en", "de", "fr", "es", "pt", "it"};
    // English language name → language code.
    const std::map<std::string, std::string, std::less<>> engineLanguages{
        {"English", "en"}, {"German", "de"},     {"French", "fr"},
        {"Spanish", "es"}, {"Portuguese", "pt"}, {"Italian", "it"},
    };

private:
    // Languages of `languages` that the file has no text in at all; they show
    // the English texts instead.
    std::vector<std::string> missingColumns_;

    std::string _currentLanguage = "en";
    std::filesystem::path assetDir_;  // empty: FindAssetDir()
};
