// Test helpers for the application manager: a headless scene with the start
// scene built in it, and a preference store wrapper that records what the
// game reads and writes (and can stop a save halfway).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/X.h"
#include "content/common_template.h"
#include "platform/headless/headless_driver.h"
#include "platform/memory_prefs.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "tests/temp_files.h"

namespace apptest {

// Wraps a store and passes everything through, noting each key read and
// each key written (with its value) in order. `onWrite` runs after every
// write with the number of writes so far.
class StoreProbe final : public engine::PreferenceStore {
public:
    using Value = std::variant<int, float>;
    struct Write {
        std::string key;
        Value value;
    };

    explicit StoreProbe(std::unique_ptr<engine::PreferenceStore> inner = std::make_unique<engine::MemoryPreferenceStore>())
        : inner_(std::move(inner)) {}

    std::vector<std::string> reads;
    std::vector<Write> writes;
    std::function<void(std::size_t writeCount)> onWrite;

    engine::PreferenceStore& Inner() { return *inner_; }
    void ClearRecord() {
        reads.clear();
        writes.clear();
    }

    int GetInt(std::string_view key, int def = 0) override {
        reads.emplace_back(key);
        return inner_->GetInt(key, def);
    }
    float GetFloat(std::string_view key, float def = 0.0f) override {
        reads.emplace_back(key);
        return inner_->GetFloat(key, def);
    }
    bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
    bool IsEmpty() override { return inner_->IsEmpty(); }
    std::string KeepCopy() override { return inner_->KeepCopy(); }

protected:
    bool WriteInt(std::string_view key, int value) override {
        inner_->SetInt(key, value);
        return Wrote(key, value);
    }
    bool WriteFloat(std::string_view key, float value) override {
        inner_->SetFloat(key, value);
        return Wrote(key, value);
    }
    bool RemoveKey(std::string_view key) override {
        inner_->DeleteKey(key);
        return !inner_->BatchCancelled();
    }
    bool RemoveAll() override {
        inner_->DeleteAll();
        return !inner_->BatchCancelled();
    }
    // A batch of this store is one batch of the wrapped store.
    bool BeginTransaction() override {
        batch_.emplace(*inner_);
        return !inner_->BatchCancelled();
    }
    bool CommitTransaction() override {
        const bool stored = batch_ && batch_->Commit();
        batch_.reset();
        return stored;
    }
    void RollbackTransaction() override { batch_.reset(); }

private:
    bool Wrote(std::string_view key, Value value) {
        writes.push_back({std::string(key), value});
        if (onWrite) onWrite(writes.size());
        return !inner_->BatchCancelled();
    }

    std::unique_ptr<engine::PreferenceStore> inner_;
    std::optional<engine::WriteBatch> batch_;
};

// A scene with the headless driver; Boot() builds the start scene, which
// boots the manager.
class App {
public:
    explicit App(std::unique_ptr<engine::PreferenceStore> prefs = nullptr, engine::Device device = {})
        : scene_(MakeServices(std::move(prefs), std::move(device))), driver_(scene_) {
        scene_.GetLog().SetEcho(false);
    }

    X& Boot(const engine::Template& common = CommonTemplate()) {
        common_ = InstantiateStartScene(scene_, common);
        return *X::Instance(scene_);
    }

    engine::Scene& GetScene() { return scene_; }
    engine::HeadlessDriver& Driver() { return driver_; }
    engine::PreferenceStore& Prefs() { return scene_.Prefs(); }
    engine::SceneObject& Common() { return *common_; }
    X& Manager() { return *X::Instance(scene_); }
    engine::Log& GetLog() { return scene_.GetLog(); }

    // Live objects with this name that are not on their way out.
    int CountObjects(std::string_view name) const {
        int count = 0;
        for (const auto& o : scene_.Objects())
            if (o->Name() == name && !o->IsBeingDestroyed()) ++count;
        return count;
    }
    // How many log lines read exactly `text`.
    int CountLogLines(std::string_view text) {
        int count = 0;
        for (const auto& line : scene_.GetLog().Lines())
            if (line.text == text) ++count;
        return count;
    }

private:
    static engine::SceneServices MakeServices(std::unique_ptr<engine::PreferenceStore> prefs, engine::Device device) {
        engine::SceneServices services;
        services.prefs = std::move(prefs);
        services.device = std::move(device);
        return services;
    }

    engine::Scene scene_;
    engine::HeadlessDriver driver_;
    engine::SceneObject* common_ = nullptr;
};

// Seconds the loading view stays up, and a little more so that the root
// exists once a test has waited this long.
inline constexpr double kLoadingSeconds = 5.0;
inline constexpr double kPastLoading = kLoadingSeconds + 0.1;

// A store with both tutorials finished and a saved profile.
inline std::unique_ptr<engine::PreferenceStore> ReturningPlayerStore() {
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store->SetInt("rimsOwned[0,0]", 1);
    store->SetInt("T_1", 1);
    store->SetInt("T_2", 1);
    return store;
}

using testfiles::TempDir;

// The common template with something added to the built tree, for probes
// that must be in place before the manager boots.
inline engine::Template CommonWith(std::function<void(engine::SceneObject& common)> extra,
                                   StartSceneTemplates templates = {}) {
    engine::Template t = CommonTemplate(std::move(templates));
    auto build = t.build;
    t.build = [build, extra](engine::SceneObject& root) {
        build(root);
        extra(root);
    };
    return t;
}

// The common template of a start scene that brings the guided first run,
// so a new player's boot takes the tutorial road; `extra` as in CommonWith.
inline engine::Template WithFirstRunTutorial(std::function<void(engine::SceneObject& common)> extra = {},
                                             StartSceneTemplates templates = {}) {
    return CommonWith(
        [extra](engine::SceneObject& common) {
            common.GetComponent<X>()->firstStartTutorial = true;
            if (extra) extra(common);
        },
        std::move(templates));
}

}  // namespace apptest
