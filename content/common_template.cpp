// The start scene's "Common" object and the manager's authored values: shop
// prices, opponent colours, music clips, and the templates it switches to.
#include "content/common_template.h"

#include <array>
#include <memory>
#include <string>

#include "app/AudioEventsRoot.h"
#include "app/LoadingText.h"
#include "app/SceneNames.h"
#include "app/X.h"
#include "content/music_loader.h"
#include "content/car_tables.h"
#include "content/car_templates.h"
#include "content/garage_template.h"
#include "content/loading_view.h"
#include "content/save_notice_view.h"
#include "ui/SaveNotice.h"
#include "content/tutorial_window_template.h"
#include "content/window_widgets.h"
#include "platform/scene.h"
#include "ui/WebGL_Control.h"
#include "content/replay_bar_template.h"
#include "run/ReplayViewer.h"

namespace {

// ---- Shop prices, in coins ----

// By car number, from the car table. The first car is free: the garage
// tutorial hands it over to a player who has no coins yet.
std::vector<int> CarPrices() {
    std::vector<int> prices;
    for (const CarTableEntry& car : kPlayerCarTable) prices.push_back(car.price);
    return prices;
}
// The step from speed or handling level L to L + 1 costs entry L. Levels
// run up to 20 at most, so every level below that has a price.
constexpr std::array<int, 20> kUpgradePrices = {100,  150,  200,  300,  400,  500,  650,  800,  1000, 1200,
                                                1500, 1800, 2200, 2600, 3000, 3500, 4000, 4600, 5200, 6000};
// The same for nitro levels.
constexpr std::array<int, 20> kUpgradeNitroPrices = {200,  300,  450,  600,  800,  1000, 1250, 1500, 1800, 2100,
                                                     2500, 2900, 3400, 3900, 4500, 5100, 5800, 6500, 7300, 8000};
// By rims set - 1; set 1 comes with every car.
constexpr std::array<int, 10> kRimsPrices = {0, 500, 800, 1100, 1500, 1900, 2400, 3000, 3600, 4300};
// By colour index, the same for all four palettes; colour 0 comes with every car.
constexpr std::array<int, 8> kColorPrices = {0, 200, 300, 400, 500, 650, 800, 1000};

// Body colours of opponent cars. The last entry is never drawn (opponents
// pick from all entries but the last), so it repeats the first.
const std::array<engine::Color, 9> kOpponentColors = {
    engine::Color::FromBytes(214, 40, 40),   engine::Color::FromBytes(247, 127, 0),
    engine::Color::FromBytes(252, 191, 73),  engine::Color::FromBytes(42, 157, 143),
    engine::Color::FromBytes(38, 70, 183),   engine::Color::FromBytes(131, 56, 236),
    engine::Color::FromBytes(240, 240, 240), engine::Color::FromBytes(30, 30, 34),
    engine::Color::FromBytes(214, 40, 40),
};

// Music: entry 0 for the garage, entry 1 + location for a run there. The
// loops are synthesized off the main thread by the loader on "Common",
// which hands over stand-ins of the same names at once and makes each loop
// when the manager first wants it.
void AttachMusic(engine::SceneObject& common, X& x) {
    MusicLoader* loader = common.AddComponent<MusicLoader>();
    x.musicClips = loader->Start(common.GetScene().Audio().PlaysSamples());
    x.onMusicWanted = [loader = engine::Handle<MusicLoader>(loader)](int id, bool forNextRoot) {
        MusicLoader* l = loader.Get();
        if (!l) return;
        if (forNextRoot)
            l->WantForNextRoot(id);
        else
            l->Want(id);
    };
}

template <std::size_t N>
std::vector<int> ToVector(const std::array<int, N>& table) {
    return std::vector<int>(table.begin(), table.end());
}

engine::Template RootWith2DCamera(std::string name) {
    return engine::Template{std::move(name), [](engine::SceneObject& root) {
                                root.GetScene().CreateObject(std::string(kCamera2DObjectName), &root);
                            }};
}

}  // namespace

engine::Template PlaceholderGarageRootTemplate() { return GarageRootTemplate(); }

engine::Template PlaceholderRunRootTemplate() { return RootWith2DCamera("Game"); }

std::vector<engine::Template> CarTemplateSlots() { return GarageCarTemplates(); }

engine::Template CommonTemplate(StartSceneTemplates templates) {
    return engine::Template{
        std::string(kCommonObjectName), [templates = std::move(templates)](engine::SceneObject& root) {
            engine::Scene& scene = root.GetScene();

            // The loading view: switched on while a root loads, drawn over
            // whatever else is on screen.
            engine::SceneObject* loadingCamera = scene.CreateObject(kLoadingCameraObjectName, &root);
            loadingCamera->SetActive(false);
            engine::SceneObject* loadingSprite = scene.CreateObject(kLoadingSpriteObjectName, loadingCamera);
            engine::SceneObject* loadingText = scene.CreateObject(kLoadingTextObjectName, loadingCamera);
            auto* hint = loadingText->AddComponent<LoadingText>();
            BuildLoadingView(*loadingCamera, *loadingSprite, *loadingText, *hint);

            engine::SceneObject* audioEvents = scene.CreateObject(kAudioEventsObjectName, &root);
            audioEvents->AddComponent<AudioEventsRoot>();
            // The click of every window button, in the garage and in a run.
            widgets::DefineClickEvent(scene.Audio());
            scene.CreateObject(kBrowserFocusObjectName, &root)->AddComponent<WebGL_Control>();

            // Told once if progress cannot be saved; built before the manager
            // boots, which may need it at once.
            SaveNotice* saveNotice = BuildSaveNotice(root);

            auto* x = root.AddComponent<X>();
            x->saveNotice = saveNotice;
            x->tutorialStep = -1;
            x->garage = templates.garage;
            x->game = templates.game;
            x->tutorialScreen = TutorialWindowTemplate();
            // The start scene brings the guided first run: a new player starts there.
            x->firstStartTutorial = true;
            x->loadingCamera = loadingCamera;
            x->loadingSprite = loadingSprite;
            x->loadingTxt = hint;
            x->prefabCars = templates.cars;
            x->carSelected = 0;
            x->music = true;
            x->sounds = true;
            AttachMusic(root, *x);
            x->audioMiddlewareRoot = audioEvents;
            x->isDeviceMobile = false;
            x->carPrice = CarPrices();
            x->upgradePrice = ToVector(kUpgradePrices);
            x->upgradeNitroPrice = ToVector(kUpgradeNitroPrices);
            x->rimsPrice = ToVector(kRimsPrices);
            x->colorPrice = ToVector(kColorPrices);
            x->opponentColor.assign(kOpponentColors.begin(), kOpponentColors.end());
            // Watching a run again from its results, beside the manager so it outlives the run.
            root.AddComponent<ReplayViewer>()->bar = ReplayBarTemplate();
        }};
}

engine::SceneObject* InstantiateStartScene(engine::Scene& scene, const engine::Template& common) {
    engine::SceneObject* root = scene.Instantiate(common);
    root->SetName(common.name);
    return root;
}
