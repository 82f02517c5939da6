// The page around the game: what the entry point asks of the browser
// itself (its language) and tells it (the game is ready), kept here with the
// other JavaScript glue so the entry point needs no web toolchain header.
#pragma once

#include <string>

namespace engine {

// The browser's first language as one of the game's language names
// (navigator.language "de-DE" gives German), English when it has none.
std::string BrowserLanguage();
// Tells the page's own code that the first frame can come (Module.nlOnGameReady).
void TellPageGameReady();

}  // namespace engine
