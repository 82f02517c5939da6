// The localisation service as the application manager uses it: set the
// language once at start-up, then look up texts by their IDs.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Scene;
}

// Chooses the language from the device's language name ("German", ...).
void InitTexts(engine::Scene& scene, const std::string& systemLanguage);
// The text of an ID in the current language.
std::string LookUpText(engine::Scene& scene, std::string_view textId);
