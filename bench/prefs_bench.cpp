// Preference store benchmarks: saving and loading a full profile of 809 keys
// (ints and floats) in one batch, on the SQLite store in a temporary folder and
// on the memory store.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/memory_prefs.h"
#include "platform/prefs.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace {

constexpr int kProfileKeys = 809;

std::vector<std::string> ProfileKeys() {
    static const char* const parts[] = {"rims", "paint", "body", "glass", "matte", "nitro", "engine", "tyres"};
    std::vector<std::string> keys;
    for (int i = 0; i < kProfileKeys; ++i) {
        keys.push_back("car_" + std::to_string(i / 64) + "_" + parts[i % 8] + "_" + std::to_string(i / 8 % 8));
    }
    return keys;
}

void SaveProfile(engine::PreferenceStore& store, const std::vector<std::string>& keys, int save) {
    engine::WriteBatch batch(store);
    for (int i = 0; i < kProfileKeys; ++i) {
        if (i % 2 == 0) {
            store.SetInt(keys[i], save + i);
        } else {
            store.SetFloat(keys[i], static_cast<float>(save + i) * 0.5f);
        }
    }
    batch.Commit();
}

// A temporary folder holding one SQLite store, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nl-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        log_.SetEcho(true);
        store_ = std::make_unique<engine::SqlitePreferenceStore>(dir_ / engine::kProfileFileName, log_);
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::PreferenceStore& store() { return *store_; }

private:
    std::filesystem::path dir_;
    engine::Log log_;
    std::unique_ptr<engine::SqlitePreferenceStore> store_;
};

// A save in the steady state: every key already exists and gets a new value.
void BM_PrefsSaveProfileSqlite(benchmark::State& state) {
    const std::vector<std::string> keys = ProfileKeys();
    TempStore temp;
    int save = 0;
    SaveProfile(temp.store(), keys, save++);
    for (auto _ : state) SaveProfile(temp.store(), keys, save++);
    state.SetItemsProcessed(state.iterations() * kProfileKeys);
}
BENCHMARK(BM_PrefsSaveProfileSqlite)->Unit(benchmark::kMillisecond);

void BM_PrefsSaveProfileMemory(benchmark::State& state) {
    const std::vector<std::string> keys = ProfileKeys();
    engine::MemoryPreferenceStore store;
    int save = 0;
    SaveProfile(store, keys, save++);
    for (auto _ : state) SaveProfile(store, keys, save++);
    state.SetItemsProcessed(state.iterations() * kProfileKeys);
}
BENCHMARK(BM_PrefsSaveProfileMemory)->Unit(benchmark::kMillisecond);

// Reading every key of the profile, as the garage does when it opens.
void BM_PrefsLoadProfileSqlite(benchmark::State& state) {
    const std::vector<std::string> keys = ProfileKeys();
    TempStore temp;
    SaveProfile(temp.store(), keys, 1);
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kProfileKeys; ++i) {
            sum += i % 2 == 0 ? static_cast<float>(temp.store().GetInt(keys[i])) : temp.store().GetFloat(keys[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kProfileKeys);
}
BENCHMARK(BM_PrefsLoadProfileSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
