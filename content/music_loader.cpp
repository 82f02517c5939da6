// MusicLoader: background synthesis of the music and the swap of the
// stand-ins; see music_loader.h.
#include "content/music_loader.h"

#include <chrono>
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

// One second of stereo silence under the loop's own name.
MusicLoader::Clip StandIn(int index) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = sound::MusicLoopName(index);
    clip->sampleRate = sound::kMusicSampleRate;
    clip->channels = 2;
    clip->samples.assign(static_cast<std::size_t>(sound::kMusicSampleRate) * 2, 0.0f);
    return clip;
}

}  // namespace

const engine::ClassInfo& MusicLoader::StaticClass() {
    static const auto info = engine::DescribeClass<MusicLoader, engine::Component>("MusicLoader");
    return info;
}

MusicLoader::~MusicLoader() { CancelAndWait(); }

std::vector<MusicLoader::Clip> MusicLoader::Start(bool synthesize) {
    std::vector<Clip> standIns;
    for (int index = 0; index < sound::kMusicLoopCount; ++index) {
        standIns.push_back(StandIn(index));
        if (!synthesize) continue;
        Pending p{standIns.back(), {}, [index, cancel = cancel_]() { return sound::RenderMusicLoop(index, cancel.get()); }};
        pending_.push_back(std::move(p));
    }
    return standIns;
}

void MusicLoader::Launch() {
    if (launched_) return;
    launched_ = true;
    if (pending_.empty()) return;
    if (kHasThreads) {
        // One worker makes the loops one after another: one core busy, and
        // one loop's working buffers alive at a time.
        auto promises = std::make_shared<std::vector<std::promise<Clip>>>(pending_.size());
        std::vector<std::function<Clip()>> works;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            pending_[i].result = (*promises)[i].get_future();
            works.push_back(pending_[i].work);
        }
        try {
            worker_ = std::async(std::launch::async, [promises, works = std::move(works)] {
                for (std::size_t i = 0; i < works.size(); ++i) {
                    try {
                        (*promises)[i].set_value(works[i]());
                    } catch (...) {
                        (*promises)[i].set_exception(std::current_exception());
                    }
                }
            });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: made on the main thread below.
        }
    }
    for (Pending& p : pending_) p.result = std::async(std::launch::deferred, p.work);
}

void MusicLoader::Install(const Clip& standIn, Clip loop) {
    if (!loop) return;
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
    // threads do not hold up the start of a machine with few cores.
    if (!launched_) {
        if (GetScene().GetTime().FrameCount() < 2) return;
        Launch();
    }
    bool madeOne = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto status = it->result.wait_for(std::chrono::seconds(0));
        // A loop made on the main thread costs a frame's time: one a frame.
        if (status == std::future_status::ready || (status == std::future_status::deferred && !madeOne)) {
            madeOne = madeOne || status == std::future_status::deferred;
            Install(it->standIn, it->result.get());
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void MusicLoader::FinishNow() {
    Launch();
    for (Pending& p : pending_) Install(p.standIn, p.result.get());
    pending_.clear();
}

void MusicLoader::CancelAndWait() {
    cancel_->store(true);
    for (Pending& p : pending_)
        if (p.result.valid() && p.result.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            p.result.wait();
    pending_.clear();
    if (worker_.valid()) worker_.wait();
}

void MusicLoader::OnDestroy() { CancelAndWait(); }
