// A garage on a real SQLite store: the start scene boots a returning player
// (or one with the profile a test writes first), the loading passes, and
// the test plays the garage through its buttons and reads back what the
// store holds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/X.h"
#include "content/garage_template.h"
#include "garage/Garage.h"
#include "garage/PlayerCar.h"
#include "garage/UpgradeController.h"
#include "platform/scene.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "platform/ui/ui.h"
#include "tests/app/app_fixture.h"
#include "ui/AlertDialogScript.h"
#include "ui/AlphaControl.h"
#include "ui/UIItem.h"

namespace garagetest {

class GarageScene {
public:
    // `seed` writes the stored profile before the boot (after the first
    // start has created a whole one).
    // `file`: the store's file (empty: one in a folder of the scene's own);
    // `probed`: the garage's store records every write in `probe`.
    explicit GarageScene(std::function<void(engine::PreferenceStore&)> seed = {}, bool probed = false,
                         std::filesystem::path file = {}, engine::Device device = {})
        : file_(file.empty() ? dir.Path() / "profile.db" : std::move(file)) {
        {
            // The first start creates and stores a whole profile.
            apptest::App first(Open());
            first.Boot();
            first.Prefs().SetInt("T_1", 1);
            first.Prefs().SetInt("T_2", 1);
            if (seed) seed(first.Prefs());
        }
        std::unique_ptr<engine::PreferenceStore> store = Open();
        if (probed) {
            auto wrapped = std::make_unique<apptest::StoreProbe>(std::move(store));
            probe = wrapped.get();
            store = std::move(wrapped);
        }
        app = std::make_unique<apptest::App>(std::move(store), device);
        app->Boot();
        app->Driver().RunSeconds(apptest::kPastLoading);
    }

    std::unique_ptr<engine::PreferenceStore> Open() const {
        return std::make_unique<engine::SqlitePreferenceStore>(file_);
    }
    // What the SQLite store holds (outside any batch, so what is on disk).
    int StoredInt(const std::string& key, int def = -12345) { return app->Prefs().GetInt(key, def); }
    float StoredFloat(const std::string& key, float def = -12345) { return app->Prefs().GetFloat(key, def); }

    X& Manager() { return app->Manager(); }
    Garage& G() { return *app->Manager().GarageScript(); }
    engine::Scene& GetScene() { return app->GetScene(); }
    void Frames(int n) { app->Driver().RunFrames(n); }
    void Seconds(double s) { app->Driver().RunSeconds(s); }
    UpgradeController& Upgrades() { return *dynamic_cast<UpgradeController*>(G().upgradeController); }

    // Shows car `id` and lets its load finish.
    void Show(int id) {
        G().StartRoutine(G().LoadCar(id));
        Frames(2);
    }
    // Presses the on-screen button on the object of that name.
    bool Press(std::string_view name) {
        auto* ui = GetScene().FindComponent<engine::UIManager>();
        return ui && ui->PressObject(name);
    }
    bool Open(const AlertDialogScript* d) const { return d && d->Object().ActiveSelf(); }
    // Every panel at rest (a slide's 20 steps of 0.017 s take two frames each).
    void Settle() { Seconds(1.0); }

    testfiles::TempDir dir;
    std::filesystem::path file_;
    std::unique_ptr<apptest::App> app;
    apptest::StoreProbe* probe = nullptr;  // when probed: sees every write
};

}  // namespace garagetest
