// MusicLoader: synthesizes the music loops off the main thread, so that the
// first frame does not wait for minutes of music; the work begins after the
// first frame, so it does not compete with the start-up for the cores, and
// one worker makes the loops one after another. It hands the manager
// silent stand-ins of the right names at once and, as each loop finishes,
// puts the real clip in the stand-in's place, in the manager's list and on
// its audio source (a stand-in that was playing is restarted as the real
// loop). The garage and the runs are built only after the loading view's
// wait, by when every loop is long done; a run started straight from the
// command line hears its music a moment after its first frame.
//
// Where the platform has no threads the loops are made one a frame on the
// main thread instead. A backend that does not play samples (the headless
// recorder) gets the stand-ins only.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"

class MusicLoader : public engine::Component {
    ENGINE_CLASS(MusicLoader)
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    ~MusicLoader() override;

    // Starts the work (when `synthesize`) and returns the stand-ins, one per
    // loop, in the manager's order.
    std::vector<Clip> Start(bool synthesize);
    // Every loop is in place (or none was asked for).
    bool Done() const { return pending_.empty(); }
    // The work has begun (after the first frame, or when FinishNow asked).
    bool Started() const { return launched_ || pending_.empty(); }
    // Blocks until every loop is in place; for tools and tests.
    void FinishNow();

    void OnFrame() override;
    void OnDestroy() override;

private:
    struct Pending {
        Clip standIn;
        std::future<Clip> result;   // empty until the work is launched
        std::function<Clip()> work;
    };
    void Launch();
    // Puts a finished loop in place of its stand-in.
    void Install(const Clip& standIn, Clip loop);
    void CancelAndWait();

    std::vector<Pending> pending_;
    std::future<void> worker_;  // makes the loops in order, when threads exist
    bool launched_ = false;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};
