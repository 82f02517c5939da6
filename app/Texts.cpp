// Localised texts for the manager. The localisation service is not part of
// the game yet, so for now the loading view shows the text ID itself; these
// two functions are the only place that changes when the service arrives.
#include "app/Texts.h"

void InitTexts(engine::Scene& /*scene*/, const std::string& /*systemLanguage*/) {}

std::string LookUpText(engine::Scene& /*scene*/, std::string_view textId) { return std::string(textId); }
