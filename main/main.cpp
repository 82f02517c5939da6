// The game's entry point (for now the headless engine driver).
#include <cstdio>

#include "platform/scene.h"

int main() {
    engine::Scene scene;
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0 / 60.0);
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(scene.GetTime().FrameCount()));
    return 0;
}
