// The player's full profile save (809 keys in one batch) and load, as the
// application manager does them, on the SQLite store in a temporary folder
// and on the memory store.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/X.h"
#include "content/common_template.h"
#include "platform/log.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace {

// A booted start scene on the given store; its folder is removed afterwards.
class BootedScene {
public:
    explicit BootedScene(bool sqlite) {
        engine::SceneServices services;
        if (sqlite) {
            std::string pattern = (std::filesystem::temp_directory_path() / "nl-profile-bench-XXXXXX").string();
            if (mkdtemp(pattern.data())) dir_ = pattern;
            storeLog_.SetEcho(false);
            services.prefs = std::make_unique<engine::SqlitePreferenceStore>(dir_ / engine::kProfileFileName, storeLog_);
        }
        scene_ = std::make_unique<engine::Scene>(std::move(services));
        scene_->GetLog().SetEcho(false);
        InstantiateStartScene(*scene_);
        x_ = X::Instance(*scene_);
    }
    ~BootedScene() {
        scene_.reset();
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    X& Manager() { return *x_; }

private:
    std::filesystem::path dir_;
    engine::Log storeLog_;
    std::unique_ptr<engine::Scene> scene_;
    X* x_ = nullptr;
};

// Each save changes the coins, so every save stores something new.
void BM_SaveGameSqlite(benchmark::State& state) {
    BootedScene booted(true);
    X& x = booted.Manager();
    for (auto _ : state) {
        ++x.coins;
        x.SaveGame();
    }
    state.SetItemsProcessed(state.iterations() * 809);
}
BENCHMARK(BM_SaveGameSqlite)->Unit(benchmark::kMillisecond);

void BM_SaveGameMemory(benchmark::State& state) {
    BootedScene booted(false);
    X& x = booted.Manager();
    for (auto _ : state) {
        ++x.coins;
        x.SaveGame();
    }
    state.SetItemsProcessed(state.iterations() * 809);
}
BENCHMARK(BM_SaveGameMemory)->Unit(benchmark::kMicrosecond);

void BM_LoadGameSqlite(benchmark::State& state) {
    BootedScene booted(true);
    X& x = booted.Manager();
    for (auto _ : state) benchmark::DoNotOptimize(x.LoadGame());
    state.SetItemsProcessed(state.iterations() * 809);
}
BENCHMARK(BM_LoadGameSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
