// Start-up to the first frame, headless: the scene and its services, the
// profile store opened in a fresh data folder, the start scene ("Common"
// with the manager's boot: quality, texts, profile, the car models, the
// sound effects and the music loader), and the first frame. The loading
// view's wait is not part of it. Three starts:
//   first_start    an empty data folder: a new profile, the tutorial run's loading
//   stored_profile a profile that has played the tutorial: the garage's loading
//   run            a stored profile and a run built at once (as --mode does):
//                  everything up to the first frame of the run a player sees
// The audio backend wants samples, so every clip the content synthesizes at
// start-up is made (the music loops on their own thread).
//
//   game_bench --benchmark_filter=Boot --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ProfileKeys.h"
#include "app/X.h"
#include "content/common_template.h"
#include "main/game_launch.h"
#include "platform/audio.h"
#include "platform/heap_counter.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace {

// Takes every request and plays nothing, but asks for real samples, as the
// desktop's audio device does.
class SilentAudio final : public engine::AudioBackend {
public:
    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip>, float, bool) override { return ++lastVoice_; }
    void Stop(engine::VoiceId) override {}
    void SetVolume(engine::VoiceId, float) override {}
    bool IsPlaying(engine::VoiceId) const override { return false; }
    void DefineEvent(engine::AudioEventDefinition) override {}
    void PostEvent(std::string_view, int) override {}
    void StopEvent(std::string_view, int) override {}
    void SetParameter(std::string_view, float, int) override {}
    void SetEventsEnabled(bool) override {}
    void SetPaused(bool) override {}

private:
    engine::VoiceId lastVoice_ = 0;
};

enum class Start { FirstStart, StoredProfile, Run };

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nl-startup-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        log_.SetEcho(false);
    }
    ~DataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    void Clear() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry, ec);
    }
    std::unique_ptr<engine::PreferenceStore> Open() {
        return std::make_unique<engine::SqlitePreferenceStore>(path_ / engine::kProfileFileName, log_);
    }

private:
    std::filesystem::path path_;
    engine::Log log_;
};

struct Booted {
    std::unique_ptr<engine::Scene> scene;
};

// Builds the game up to its first frame.
void Boot(Booted& booted, DataFolder& data, Start start) {
    engine::SceneServices services;
    services.prefs = data.Open();
    services.audio = std::make_unique<SilentAudio>();
    services.device.screenWidth = 1280;
    services.device.screenHeight = 720;
    booted.scene = std::make_unique<engine::Scene>(std::move(services));
    engine::Scene& scene = *booted.scene;
    scene.GetLog().SetEcho(false);
    InstantiateStartScene(scene);
    if (start == Start::Run)
        if (X* manager = X::Instance(scene)) nitro::StartRunNow(*manager, nitro::RunRequest{});
    scene.RunFrame(1.0 / 60);
}

// A profile that has finished both tutorials, as a returning player has.
void PrepareStoredProfile(DataFolder& data) {
    data.Clear();
    Booted booted;
    Boot(booted, data, Start::FirstStart);
    booted.scene->Prefs().SetInt(profile_keys::kRunTutorialDone, 1);
    booted.scene->Prefs().SetInt(profile_keys::kGarageTutorialDone, 1);
}

void BM_BootToFirstFrame(benchmark::State& state, Start start) {
    DataFolder data;
    if (start != Start::FirstStart) PrepareStoredProfile(data);
    std::uint64_t allocations = 0, boots = 0;
    for (auto _ : state) {
        if (start == Start::FirstStart) data.Clear();
        Booted booted;
        const std::uint64_t before = engine::HeapAllocations();
        const auto begin = std::chrono::steady_clock::now();
        Boot(booted, data, start);
        const auto end = std::chrono::steady_clock::now();
        allocations += engine::HeapAllocations() - before;
        ++boots;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // Tearing the scene down (and the music thread's cancel) is not start-up.
    }
    state.counters["allocs"] = boots ? static_cast<double>(allocations) / static_cast<double>(boots) : 0;
}
BENCHMARK_CAPTURE(BM_BootToFirstFrame, first_start, Start::FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BootToFirstFrame, stored_profile, Start::StoredProfile)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BootToFirstFrame, run, Start::Run)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
