// Localised texts for the manager, from the application's localisation
// service. Its messages about the localisation file go to the scene's log.
#include "app/Texts.h"

#include "platform/scene.h"
#include "app/LocalizationManager.h"

void InitTexts(engine::Scene& scene, const std::string& systemLanguage) {
    LocalizationManager::Instance().init(systemLanguage, scene.GetLog());
}

std::string LookUpText(engine::Scene& /*scene*/, std::string_view textId) {
    return LocalizationManager::Instance().GetText(textId);
}
