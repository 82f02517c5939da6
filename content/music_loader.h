// MusicLoader: synthesizes the music loops off the main thread, each only
// when it is first wanted, so that a session keeps the loops it plays and no
// others (the garage's and the locations driven, about 4-5 MB each). It hands
// the manager silent stand-ins of the right names at once; the manager says
// which loop is wanted (a root starts loading, or the music is switched) and
// the loader makes it, once, on one worker, loops one after another. As a
// loop finishes it takes the stand-in's place in the manager's list and on
// its audio source (a stand-in that was playing is restarted as the real
// loop). The work begins after the first frame, so it does not compete with
// the start-up for the cores. The garage and the runs are built only after
// the loading view's wait, which starts with the ask, by when the loop is
// long done; a run started straight from the command line hears its music a
// moment after its first frame.
//
// Where the platform has no threads the loops are made one a frame on the
// main thread instead. A backend that does not play samples (the headless
// recorder) gets the stand-ins only.
#pragma once

#include <atomic>
#include <deque>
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

    // Returns the stand-ins, one per loop, in the manager's order; with
    // `synthesize` the loops asked for later are made.
    std::vector<Clip> Start(bool synthesize);
    // Asks for loop `index` (the manager's entry); a loop asked for again,
    // or one out of range, is left alone.
    void Want(int index);
    // Asks for the loop of the root that starts loading. It replaces the
    // last such ask while that one has not begun: the boot's garage, say,
    // that a run from the command line takes the place of at once.
    void WantForNextRoot(int index);
    // Whether loop `index` has been asked for (made, being made or queued).
    bool Wanted(int index) const;
    // How many loops have been synthesized so far.
    int LoopsMade() const { return loopsMade_; }
    // Every loop asked for is in place.
    bool Done() const { return queue_.empty() && !running_.result.valid(); }
    // The work may begin (after the first frame, or when FinishNow asked).
    bool Started() const { return launched_; }
    // Blocks until every loop asked for is in place; for tools and tests.
    void FinishNow();

    void OnFrame() override;
    void OnDestroy() override;

private:
    struct Running {
        int index = -1;            // the loop being made
        std::future<Clip> result;  // empty while nothing is being made
    };
    struct Ask {
        int index = 0;             // the loop asked for
        bool forNextRoot = false;  // a root's load asked: a later one replaces it
    };
    // Starts making the next loop in the queue (nothing when one is running).
    void LaunchNext();
    // Takes the running loop's result and puts it in place of its stand-in.
    void InstallRunning();
    void Install(const Clip& standIn, Clip loop);
    void CancelAndWait();

    bool synthesize_ = false;   // the backend plays samples: loops are made
    std::vector<Clip> standIns_;  // the stand-in of each loop, by index
    std::vector<bool> wanted_;    // each loop asked for once
    std::deque<Ask> queue_;       // asked for, not begun, in order of asking
    Running running_;             // the loop being made, if any
    bool launched_ = false;       // the first frame is past: work may run
    int loopsMade_ = 0;           // loops synthesized (for tests)
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};
