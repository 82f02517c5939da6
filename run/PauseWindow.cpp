// PauseWindow: open, Escape, and the closing step one frame later.
#include "run/PauseWindow.h"

#include "app/X.h"
#include "platform/scene.h"

const engine::ClassInfo& PauseWindow::StaticClass() {
    static const auto info = engine::DescribeClass<PauseWindow, engine::Component>("PauseWindow", [](auto& c) {
        c.Operation("Resume", &PauseWindow::Resume);
    });
    return info;
}

void PauseWindow::OnEnable() {
    closing_ = false;
    openedOnFrame_ = GetScene().GetTime().FrameCount();
    if (X* x = X::Instance(GetScene())) x->gamePaused = true;
}

void PauseWindow::OnDisable() {
    // A window that goes away with its run (the garage chosen while paused)
    // leaves no pause behind.
    if (X* x = X::Instance(GetScene())) x->gamePaused = false;
}

void PauseWindow::OnFrame() {
    engine::Scene& scene = GetScene();
    if (scene.GetTime().FrameCount() == openedOnFrame_) return;  // the press that opened it
    X* x = X::Instance(scene);
    if (scene.GetInput().GetKeyDown(engine::Key::Escape) && !(x && x->blockedInput)) Resume();
}

void PauseWindow::Resume() {
    if (closing_ || !Object().ActiveInHierarchy()) return;
    closing_ = true;
    X::SetTimeScale(GetScene(), 1.0f);
    StartRoutine(Closing());
}

engine::Routine PauseWindow::Closing() {
    co_await engine::NextFrame{};
    X::SetTimeScale(GetScene(), 1.0f);
    Object().SetActive(false);  // OnDisable clears the pause flag
}
