// The one offscreen GL context (EGL; Mesa's software renderer here) that
// every rendering benchmark of the binary draws into, 1280×720.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/gl/offscreen_context.h"

namespace bench {

inline constexpr int kFrameWidth = 1280;
inline constexpr int kFrameHeight = 720;

// Null (with the reason on stderr, once) when the machine has no usable EGL.
inline engine::OffscreenGlContext* SharedGlContext() {
    static std::unique_ptr<engine::OffscreenGlContext> context = [] {
        std::string error;
        auto c = engine::OffscreenGlContext::Create(kFrameWidth, kFrameHeight, &error);
        if (!c) std::fprintf(stderr, "render_bench: no offscreen GL context: %s\n", error.c_str());
        return c;
    }();
    return context.get();
}

}  // namespace bench
