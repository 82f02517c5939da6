// PauseWindow: the run's pause window while it is a plain one. Opening it
// (the run controller activates it and stops time) marks the game paused;
// its continue button or the Escape key resumes: time runs again at once,
// and one frame later the pause flag clears and the window closes, so the
// Escape press that closed it cannot open it again in the same frame.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/routine.h"

class PauseWindow : public engine::Component {
    ENGINE_CLASS(PauseWindow)
public:
    // Continue button and Escape (unless the manager blocks input).
    void Resume();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    engine::Routine Closing();
    std::uint64_t openedOnFrame_ = 0;
    bool closing_ = false;
};
