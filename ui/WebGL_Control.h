// WebGL_Control: what a hosting web page calls, by name, when the browser
// window loses and regains focus. Losing focus stops the game's clock, the
// music and the sound effects; regaining it starts the clock again and
// brings back the music that was playing and, when they are on, the sound
// effects. Nothing in the game calls these itself.
#pragma once

#include "platform/component.h"

class WebGL_Control : public engine::Component {
    ENGINE_CLASS(WebGL_Control)
public:
    // The music was playing when focus went and comes back with it.
    bool canChangeMusic = false;

    // Time scale 0 (the physics step is left as it is), music and sound
    // effects off.
    void BrowserBlur();
    // Time scale 1, the music back if it was stopped here, sound effects on
    // when the player has them on. Without a blur before it, only the time
    // scale changes (also under an open pause window or results screen).
    void BrowserFocus();
};
