// The game's entry point in a web page: the page host, the profile in the
// browser's local storage, the same start scene as the desktop. The page
// talks to the game through the functions exported below (see
// web/shell.js): the host entry points called by class and operation name
// (WebGL_Control.BrowserBlur and .BrowserFocus, X.DeviceType), the page's
// focus and its own keys, console lines for the page's tests, and the
// host's figures.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "main/command_line.h"
#include "main/console_hooks.h"
#include "main/game_launch.h"
#include "platform/console.h"
#include "platform/locale.h"
#include "platform/scene.h"
#include "platform/snapshot_prefs.h"
#include "platform/web/web_helpers.h"
#include "platform/web/web_host.h"
#include "platform/web/web_page.h"
#include "platform/web/web_storage.h"

namespace {

// The name of the profile's text in the page's local storage.
constexpr const char* kProfileStorageName = "nitrolanes.profile";

engine::Scene* gScene = nullptr;
std::string gReply;

}  // namespace

// The page's entry points are listed in the link's exported functions
// (cmake/web_page.cmake); "used" keeps the linker from dropping them (what
// the toolchain's own keep-alive marker does), so this file needs no
// header of the web toolchain.
#define NL_PAGE_ENTRY __attribute__((used))

extern "C" {

// Calls an operation by name on the first live component of the class, as
// the page's host code does for focus changes and the device kind. Returns
// 1 when the operation ran.
NL_PAGE_ENTRY int nl_send(const char* className, const char* operation, const char* argument) {
    if (!gScene) return 0;
    engine::Component* c = gScene->FindComponentOfClass(className);
    if (!c) return 0;
    const auto* fn = c->Class().FindOperation(operation);
    if (!fn) return 0;
    std::vector<std::string> args;
    if (argument && *argument) args.emplace_back(argument);
    return (*fn)(*c, args) ? 1 : 0;
}

// Runs one console line (docs/console.md) and returns what it printed.
// Lines that advance frames are not for the page: its frames run by
// themselves, so tests poll with "print" instead.
NL_PAGE_ENTRY const char* nl_console(const char* line) {
    if (!gScene) return "error: the game has not started\n";
    std::ostringstream out;
    engine::Console console(*gScene, nullptr, out, nitro::InterfaceHooks(*gScene));
    console.Execute(line ? line : "");
    gReply = out.str();
    return gReply.c_str();
}

// The page's focus (see WebHost::SetPageFocused) and keys the page presses
// itself, by browser key code ("Escape").
NL_PAGE_ENTRY void nl_page_focus(int focused) {
    if (engine::WebHost* host = engine::WebHost::Current()) host->SetPageFocused(focused != 0);
}
NL_PAGE_ENTRY void nl_key(const char* code, int down) {
    if (engine::WebHost* host = engine::WebHost::Current()) host->PageKey(engine::KeyFromBrowserCode(code), down != 0);
}

// The host's figures as JSON.
NL_PAGE_ENTRY const char* nl_stats() {
    engine::WebHost* host = engine::WebHost::Current();
    if (!host) return "{}";
    const engine::WebHost::Figures f = host->GetFigures();
    char json[256];
    std::snprintf(json, sizeof json,
                  "{\"frames\":%lld,\"firstFrameMs\":%.1f,\"meanFrameMs\":%.3f,\"meanIntervalMs\":%.3f}", f.frames,
                  f.firstFrameMs, f.meanFrameMs, f.meanIntervalMs);
    gReply = json;
    return gReply.c_str();
}

}  // extern "C"

int main() {
    static engine::WebHost host;
    if (!host.Open()) return 1;
    engine::SceneServices services = host.Services();
    services.device.systemLanguage = engine::BrowserLanguage();
    static engine::LocalStorage storage;
    services.prefs = std::make_unique<engine::SnapshotPreferenceStore>(storage, kProfileStorageName, engine::UtcTimestamp());
    static engine::Scene scene(std::move(services));
    gScene = &scene;
    nitro::BuildGameScene(scene, nitro::CommandLine{});
    engine::TellPageGameReady();
    host.Run(scene);
}
