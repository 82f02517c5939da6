// Device: what the game may know about the machine it runs on, and the
// requests it makes of the host (quit, frame rate).
#pragma once

#include <string>

namespace engine {

struct Device {
    std::string graphicsDeviceName = "Headless";
    int screenWidth = 1280;
    int screenHeight = 720;
    // English name of the system language ("English", "German", ...).
    std::string systemLanguage = "English";
    // The folder of the player's saved files (the profile's folder); empty
    // when nothing is kept on disk.
    std::string dataFolder;
    int targetFrameRate = 60;
    // The player's display scale: windows (as far as they still fit on the
    // screen) and the floating score texts are drawn this much larger than
    // the screen alone would make them; the game's layout grows the display
    // along the screen's edges as far as there is room.
    float interfaceScale = 1;
    bool quitRequested = false;
    int quitStatus = 0;

    void Quit(int status = 0) {
        quitRequested = true;
        quitStatus = status;
    }
};

}  // namespace engine
