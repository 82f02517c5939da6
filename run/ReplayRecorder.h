// ReplayRecorder: records the run it sits on, from the frame after its root
// was built to the frame the run ended, into a RunRecording; or, when the
// application manager holds a recording to replay, starts the run from that
// recording's state instead (the replay's input source then feeds its input).
//
// When a recorded run is the player's best (the fastest finish of a league
// race, the longest endless run), the recording is kept in the player's data
// folder, where a later race finds it for its ghost and `--replay` can play it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "run/RunRecording.h"

class Game;
class X;

class ReplayRecorder : public engine::Component {
    ENGINE_CLASS(ReplayRecorder)
public:
    // Longest run recorded (frames; two hours at 60 per second): a longer
    // run is not kept, so memory stays bounded.
    static constexpr std::uint32_t kMaxFrames = 2 * 60 * 60 * 60;

    // Captures the start (or, replaying, restores it). Called by the run
    // controller before it builds anything, so both see the same numbers.
    void Begin(Game& game, X& app);

    const RunRecording& Recording() const { return recording; }
    bool Replaying() const { return replaying; }
    // The run has ended and the recording is complete.
    bool Closed() const { return closed; }
    // The run is being recorded whole (or was): its recording will be complete when it ends.
    bool RecordsWhole() const { return active || closed; }
    // The file kept for this run's mode and league below the data folder;
    // empty when the game keeps no files (no data folder).
    static std::filesystem::path BestRunFile(const std::filesystem::path& dataFolder, RaceMode mode, int league);
    // Reads a recording file; null with `error` set when it cannot be used.
    static std::optional<RunRecording> Load(const std::filesystem::path& file, std::string& error);

    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void Close();
    // In a race, the player's best run of the league drives beside as a ghost.
    void ShowGhost(Game& run);
    // Whether this run beats the recording already kept for its mode.
    bool BeatsKept(const std::filesystem::path& file) const;

    RunRecording recording;                 // what has been recorded so far
    engine::Input::FrameState expected;     // the input a frame reads when nothing new happens
    engine::Input::FrameState current;      // this frame's input (kept, so copying it allocates nothing)
    engine::Handle<engine::Component> game; // the run controller recorded
    std::uint32_t frames = 0;               // frames recorded so far
    bool active = false;                    // recording (not replaying, not a tutorial run)
    bool replaying = false;                 // the run was started from a recording
    bool closed = false;                    // the run ended; nothing more is recorded
};
