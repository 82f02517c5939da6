// The notice that tells the player their progress is not being saved (the
// save file is read-only, the disk is full, another copy of the game holds
// it, or a newer version of the game wrote it). It shows over everything for
// a few seconds of real time; the manager shows it at most once a session.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/routine.h"

namespace engine {
class TextMesh;
}

class SaveNotice : public engine::Component {
    ENGINE_CLASS(SaveNotice)
public:
    // Seconds of real time the notice stays up.
    static constexpr float kShowSeconds = 8.0f;

    // Shows `text` (on `view`, which is switched on) for kShowSeconds.
    void Show(std::string_view text);

    engine::TextMesh* text = nullptr;      // the message
    engine::SceneObject* view = nullptr;   // the camera object drawing it; off while hidden
    // What it last showed, and how often it was shown.
    const std::string& Shown() const { return shown_; }
    int ShowCount() const { return showCount_; }

private:
    engine::Routine HideLater();

    std::string shown_;  // the message last shown
    int showCount_ = 0;  // how often a message was shown
};
