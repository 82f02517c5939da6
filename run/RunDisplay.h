// RunDisplay: the run's heads-up display as the frame moves it on: the
// nitro gauge and its button, the speed needle, the distance label, the
// endless clock's label in its warning colours, the FPS label, the
// location's border colour and the dimming of the paused run. The run
// controller owns it; the display's objects are the controller's fields.
#pragma once

class Game;

class RunDisplay {
public:
    explicit RunDisplay(Game& game) : game_(game) {}

    // Both border sprites in the colour of the run's location.
    void ColourBorders();
    // The frame-rate label is for testing: shown only when asked for.
    void ShowFpsLabelIfAsked();
    // The dimming of the paused run, at its full strength once shown.
    void PrepareDimming();
    // The paused run dims, fading in, the first paused frame.
    void DimPaused();
    // The dimming goes as the run goes on, unless the car is in its crash
    // ending (the results then show over it).
    void UndimUnlessCrashed();
    // The nitro gauge follows the tank; a full tank shows the nitro button.
    void UpdateNitroGauge();
    // The speed needle turns toward the car's speed.
    void UpdateNeedle();
    // The distance driven, or in a race the distance left to the finish.
    void UpdateDistanceLabel();
    // The clock's label: whole seconds, white fading to red (and blinking)
    // over the last ten seconds.
    void ShowClock(float secondsLeft);
    // The FPS label, counted over windows just over half a second.
    void UpdateFps();

private:
    Game& game_;            // the run controller that owns this display
    int framesCounted_ = 0;  // frames in the current FPS window, count
    float fpsWindow_ = 0;   // time the current FPS window has run, seconds
};
