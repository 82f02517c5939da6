// The settings windows' authored layouts; see pause_window_template.h.
// Places are in pixels from the window's centre, for a screen 720 pixels
// tall.
#include "content/pause_window_template.h"

#include <memory>

#include "content/access_page_template.h"
#include "content/run_template.h"
#include "content/window_widgets.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"
#include "ui/ButtonRow.h"
#include "ui/LString.h"
#include "ui/ModeIcons.h"
#include "run/PauseOnFocusLoss.h"
#include "ui/SettingsGarage.h"
#include "ui/SettingsScript.h"
#include "ui/WindowFit.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using widgets::Node;
using widgets::Px;

namespace names = settings_names;

// The panel reaches 300 pixels to each side of the centre and 225 above and below; the places that
// follow are chosen against those edges.
constexpr Vec2 kPanelPx{600, 450};
// Larger than the panel, so the fitted area keeps 30 pixels free at each side and 65 above and
// below it.
constexpr Vec2 kDesignPx{660, 580};
constexpr float kHeaderPx = 84;
constexpr Vec2 kRowPx{520, 70};
// The header band ends at 225 - 84 = 141. The music row then fills 45 to 115 and the sound row -39
// to 31, which leaves 14 pixels between them.
constexpr float kMusicY = 80;
constexpr float kSoundY = -4;
constexpr float kButtonsY = -140;
// Two of these and the 20-pixel gap take 540 of the panel's 600.
constexpr Vec2 kButtonPx{260, 78};
constexpr float kTitlePx = 36;
// The badge stands on the left of the header band, its disc on the band's
// middle line and its ribbon above the window's edge.
constexpr Vec2 kBadgePx{84, 105};
constexpr float kBadgeX = -226;
// The title sits a little right of the middle, clear of the badge.
constexpr float kTitleX = 30;
// Centred on 30, the widest title spans -150 to 210, while the badge's right edge is at -226 + 42
// = -184.
constexpr float kTitleMaxPx = 360;
// The disc's middle lies 24/200 of the picture's height under the picture's middle: 12.6 pixels at
// a height of 105.
constexpr float kDiscBelowCentre = 24.0f / 200 * kBadgePx.y;

constexpr Vec2 kGaragePanelPx{460, 390};

// The window pops up a little larger and settles, on real time (the run
// is paused).
std::shared_ptr<engine::AnimationClip> AppearClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "appear";
    clip->length = 0.2f;
    engine::AnimationClip::Curve scale;
    scale.property = engine::AnimationClip::Property::LocalScale;
    // The last key falls on the clip's length and is exactly 1, so the window comes to rest at its
    // designed size.
    scale.keys = {{0, {0.9f, 0.9f, 1}}, {0.12f, {1.03f, 1.03f, 1}}, {0.2f, {1, 1, 1}}};
    clip->curves.push_back(std::move(scale));
    return clip;
}

}  // namespace

// Nests the window in a fitted holder: the holder stays active, the window is what opens and
// closes. The settings script finds its switches, badge and buttons through the fields filled in
// here.
SceneObject* BuildPauseWindow(SceneObject& parent, Game& game, int depth) {
    SceneObject* fit = Node(parent, names::kPauseFit);
    fit->AddComponent<WindowFit>()->designSize = kDesignPx;
    // Always active, so it hears the window losing focus before any pause.
    fit->AddComponent<PauseOnFocusLoss>()->game = &game;

    // A child of its own because the appear clip writes a local scale, which would clash with the
    // fitting if both worked on one object.
    SceneObject* window = Node(*fit, run_names::kPauseWindow);
    window->AddComponent<AlphaControl>();
    auto* settings = window->AddComponent<SettingsScript>();
    auto* appear = window->AddComponent<engine::Animation>();
    appear->clips.push_back(AppearClip());
    appear->playAutomatically = true;
    appear->unscaledTime = true;

    widgets::AddPanel(*Node(*window, "Panel"), kPanelPx, depth + 1);
    // The band's middle line: 225 - 42 = 183. The badge is raised 12.6 above it so that its disc
    // lands on the line.
    const float headerY = kPanelPx.y / 2 - kHeaderPx / 2;
    widgets::HeaderBand(*window, kPanelPx, kHeaderPx, depth + 2);
    SceneObject* title = Node(*window, "Title", Px(kTitleX, headerY));
    widgets::AddLabel(*title, LString::SETTINGS, kTitlePx, depth + 3, true, Letters::UPPER_CASE);
    widgets::LimitWidth(*title, kTitleMaxPx);
    // Chase and barrier runs keep the endless badge.
    settings->modeIcon = widgets::AddSprite(*Node(*window, names::kModeIcon, Px(kBadgeX, headerY + kDiscBelowCentre)),
                                            kEndlessIconSprite, kBadgePx, Color::White(), depth + 4);

    // The click handler is given by name, so renaming the method means changing this string too.
    settings->btnMusic = widgets::SwitchRow(*window, names::kMusicToggle, Px(0, kMusicY), kRowPx, "icon_music",
                                            LString::MUSIC, depth + 2, *settings, "MusicClick");
    settings->btnSound = widgets::SwitchRow(*window, names::kSoundToggle, Px(0, kSoundY), kRowPx, "icon_sound",
                                            LString::SOUNDS, depth + 2, *settings, "SoundsClick");

    SceneObject* buttons = Node(*window, "Buttons", Px(0, kButtonsY));
    buttons->AddComponent<ButtonRow>()->spacingPixels = 20;
    // Leaving for the garage goes to the game, while continuing goes to the settings script. Both
    // get an empty place because ButtonRow spaces them.
    SceneObject* garage = widgets::Button(*buttons, run_names::kPauseGarageButton, {}, kButtonPx, widgets::kBlueButton,
                                          "icon_garage", LString::GARAGE, depth + 3, game, "ModeGarage");
    settings->btnQuit = garage->AddComponent<AlphaControl>();
    SceneObject* resume = widgets::Button(*buttons, run_names::kContinueButton, {}, kButtonPx, widgets::kGreenButton,
                                          "play", LString::CONTINUE, depth + 3, *settings, "Close");
    settings->btnContinue = resume->AddComponent<AlphaControl>();

    // Put away only after everything is wired, and only the window: deactivating the holder would
    // also stop the focus listener.
    window->SetActive(false);
    return window;
}

// Unlike the pause window, this has no fitting, clip, fader or badge, and it is left active for
// the garage to slide.
SceneObject* BuildGarageSettingsPanel(SceneObject& parent, int depth) {
    SceneObject* panel = Node(parent, names::kGarageSettingsPanel);
    auto* settings = panel->AddComponent<SettingsGarage>();
    widgets::AddPanel(*Node(*panel, "Panel"), kGaragePanelPx, depth);
    widgets::HeaderBand(*panel, kGaragePanelPx, kHeaderPx, depth + 1);
    SceneObject* title = Node(*panel, "Title", Px(0, kGaragePanelPx.y / 2 - kHeaderPx / 2));
    widgets::AddLabel(*title, LString::SETTINGS, kTitlePx, depth + 2, true, Letters::UPPER_CASE);
    widgets::LimitWidth(*title, kGaragePanelPx.x - 60);
    // 460 - 60 gives rows 400 wide, with a margin of 30 at each side.
    const Vec2 rowPx{kGaragePanelPx.x - 60, kRowPx.y};
    settings->btnMusic = widgets::SwitchRow(*panel, names::kMusicToggle, Px(0, 55), rowPx, "icon_music",
                                            LString::MUSIC, depth + 1, *settings, "MusicClick");
    settings->btnSound = widgets::SwitchRow(*panel, names::kSoundToggle, Px(0, -29), rowPx, "icon_sound",
                                            LString::SOUNDS, depth + 1, *settings, "SoundsClick");
    // Fills -165 to -91, under the sound row's lower edge at -64 and 30 above the panel's bottom
    // at -195.
    widgets::Button(*panel, access_names::kOpenButton, Px(0, -128), {rowPx.x, 74}, widgets::kBlueButton,
                    "icon_settings", LString::ACCESSIBILITY, depth + 1, *settings, "OpenAccessibility");
    return panel;
}
