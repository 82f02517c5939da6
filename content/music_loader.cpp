// MusicLoader: synthesis of the music loops when first wanted, off the main
// thread, and the swap of the stand-ins; see music_loader.h.
#include "content/music_loader.h"

#include <chrono>
#include <exception>
#include <string>
#include <system_error>

#include "app/X.h"
#include "content/music_loops.h"
#include "platform/scene.h"

namespace {

// A web build without threads cannot start one (and may not catch the
// failure), so there the loops are made on the main thread from the start.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

// An eighth of a second of stereo silence under the loop's own name: it
// loops until the real one takes its place, and five of them are held all
// game long (a whole second each was 1.3 MB).
MusicLoader::Clip StandIn(int index) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = sound::MusicLoopName(index);
    clip->sampleRate = sound::kMusicSampleRate;
    clip->channels = 2;
    clip->samples.assign(static_cast<std::size_t>(sound::kMusicSampleRate / 8) * 2, 0.0f);
    return clip;
}

}  // namespace

const engine::ClassInfo& MusicLoader::StaticClass() {
    static const auto info = engine::DescribeClass<MusicLoader, engine::Component>("MusicLoader");
    return info;
}

MusicLoader::~MusicLoader() { CancelAndWait(); }

std::vector<MusicLoader::Clip> MusicLoader::Start(bool synthesize) {
    synthesize_ = synthesize;
    standIns_.clear();
    for (int index = 0; index < sound::kMusicLoopCount; ++index) standIns_.push_back(StandIn(index));
    wanted_.assign(standIns_.size(), false);
    return standIns_;
}

void MusicLoader::Want(int index) {
    if (!synthesize_ || index < 0 || static_cast<std::size_t>(index) >= wanted_.size()) return;
    if (wanted_[static_cast<std::size_t>(index)]) {
        // Asked for by a root's load and now played: no longer replaceable.
        for (Ask& ask : queue_)
            if (ask.index == index) ask.forNextRoot = false;
        return;
    }
    wanted_[static_cast<std::size_t>(index)] = true;
    queue_.push_back({index, false});
}

void MusicLoader::WantForNextRoot(int index) {
    if (!synthesize_ || index < 0 || static_cast<std::size_t>(index) >= wanted_.size()) return;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->forNextRoot && it->index != index) {
            wanted_[static_cast<std::size_t>(it->index)] = false;
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    if (wanted_[static_cast<std::size_t>(index)]) return;
    wanted_[static_cast<std::size_t>(index)] = true;
    queue_.push_back({index, true});
}

bool MusicLoader::Wanted(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < wanted_.size() && wanted_[static_cast<std::size_t>(index)];
}

void MusicLoader::LaunchNext() {
    if (running_.result.valid() || queue_.empty()) return;
    const int index = queue_.front().index;
    queue_.pop_front();
    running_.index = index;
    auto work = [index, cancel = cancel_]() { return sound::RenderMusicLoop(index, cancel.get()); };
    if (kHasThreads) {
        // One worker at a time: one core busy, and one loop's working
        // buffers alive at a time.
        try {
            running_.result = std::async(std::launch::async, work);
            return;
        } catch (const std::system_error&) {
            // No thread to be had: made on the main thread below.
        }
    }
    running_.result = std::async(std::launch::deferred, work);
}

void MusicLoader::InstallRunning() {
    const int index = running_.index;
    Clip loop;
    try {
        loop = running_.result.get();
    } catch (const std::exception& e) {
        // Out of memory while mixing, say: the loop stays silent rather
        // than the game stopping.
        GetScene().GetLog().Warning("Music " + sound::MusicLoopName(index) + " not made: " + e.what());
    }
    running_ = Running{};
    if (!loop) return;
    ++loopsMade_;
    Install(standIns_[static_cast<std::size_t>(index)], std::move(loop));
}

void MusicLoader::Install(const Clip& standIn, Clip loop) {
    X* x = X::Instance(GetScene());
    if (!x) return;
    for (Clip& clip : x->musicClips)
        if (clip == standIn) clip = loop;
    if (x->audioSource.clip == standIn) {
        const bool playing = x->audioSource.IsPlaying();
        x->audioSource.clip = loop;
        if (playing) x->audioSource.Play();
    }
}

void MusicLoader::OnFrame() {
    // The work starts once the first frame is on the screen, so that its
    // thread does not hold up the start of a machine with few cores.
    if (!launched_) {
        if (GetScene().GetTime().FrameCount() < 2) return;
        launched_ = true;
    }
    if (running_.result.valid()) {
        // A loop made on the main thread costs a frame's time: at most one
        // a frame, and the next one begins on a later frame.
        const auto status = running_.result.wait_for(std::chrono::seconds(0));
        if (status == std::future_status::timeout) return;
        InstallRunning();
        if (status == std::future_status::deferred) return;
    }
    LaunchNext();
}

void MusicLoader::FinishNow() {
    launched_ = true;
    for (;;) {
        LaunchNext();
        if (!running_.result.valid()) break;
        running_.result.wait();
        InstallRunning();
    }
}

void MusicLoader::CancelAndWait() {
    cancel_->store(true);
    queue_.clear();
    if (running_.result.valid() && running_.result.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        running_.result.wait();
    running_ = Running{};
}

void MusicLoader::OnDestroy() { CancelAndWait(); }
