// RunControls: the run's driving buttons as the tutorial window reaches
// them. A key the window asks for (left, right, nitro) is pressed through
// here, and the window shows or hides the run's turn-right button between
// its steps. The run controller (Game) implements it, so the interface
// folder needs nothing of run/.
#pragma once

class RunControls {
public:
    // The run's own turn-left, turn-right and nitro presses.
    virtual void PressTurnLeft() = 0;
    virtual void PressTurnRight() = 0;
    virtual void PressNitro() = 0;
    // Shows or hides the run's turn-right button (when the run has one).
    virtual void ShowTurnRightButton(bool shown) = 0;

protected:
    ~RunControls() = default;
};
