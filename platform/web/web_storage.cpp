// LocalStorage: window.localStorage through small JavaScript functions.
#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>

// A copy of the stored text in the module's memory (freed by the caller), or null.
EM_JS(char*, nl_storage_read, (const char* name), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var ptr = _malloc(size);
        stringToUTF8(text, ptr, size);
        return ptr;
    } catch (e) {
        return 0;
    }
});

// One setItem: the browser replaces the text whole or not at all.
EM_JS(int, nl_storage_write, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace engine {

std::optional<std::string> LocalStorage::Read(const std::string& name) {
    char* text = nl_storage_read(name.c_str());
    if (!text) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
}

bool LocalStorage::Write(const std::string& name, const std::string& text) {
    return nl_storage_write(name.c_str(), text.c_str()) != 0;
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

}  // namespace engine
