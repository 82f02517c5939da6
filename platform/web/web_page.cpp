// The page around the game: the browser's language and the ready signal.
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/locale.h"

namespace {

// navigator.language ("de-DE"), or "en".
EM_JS(char*, nl_browser_language, (), {
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    var size = lengthBytesUTF8(lang) + 1;
    var ptr = _malloc(size);
    stringToUTF8(lang, ptr, size);
    return ptr;
});

EM_JS(void, nl_game_ready, (), {
    if (Module.nlOnGameReady) Module.nlOnGameReady();
});

}  // namespace

namespace engine {

std::string BrowserLanguage() {
    char* lang = nl_browser_language();
    std::string name = LanguageFromLocale(lang);
    std::free(lang);
    return name;
}

void TellPageGameReady() { nl_game_ready(); }

}  // namespace engine
