// The replay viewer's bar: a dark strip with the replay's title and progress
// above four buttons (camera, pause/play, speed, back). Places are in pixels
// from the bar's centre at its full size; the bar scales itself to the screen.
#include "content/replay_bar_template.h"

#include <string>

#include "app/Texts.h"
#include "content/window_widgets.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"
#include "ui/LString.h"
#include "ui/ReplayBar.h"
#include "ui/ReplayTextIds.h"

namespace {

using engine::Color;
using engine::HorizontalAlignment;
using engine::SceneObject;
using engine::VerticalAlignment;
using widgets::Node;
using widgets::Px;

// Over the run's display and its windows.
constexpr int kDepth = 70;
constexpr Color kStripColor = Color(0.04f, 0.06f, 0.12f, 0.88f);
constexpr Color kTrackColor = Color(1, 1, 1, 0.18f);
constexpr Color kProgressColor = Color::FromBytes(255, 170, 60);
constexpr float kTopRowYPx = 44;  // the title, the progress track and the hint
constexpr float kIconPx = 34;
constexpr float kLabelPx = 21;

// A button's face with its icons (one or two, one shown at a time) and
// labels, laid out like the game's window buttons: icon left, label right.
SceneObject* BarButton(SceneObject& bar, ReplayBar& view, int index, std::string_view name) {
    const engine::Vec2 c = ReplayBar::ButtonCentrePx(index);
    SceneObject* button = Node(bar, name, Px(c.x, c.y));
    view.faces[index] = widgets::AddSprite(*button, "button_face", ReplayBar::kButtonPx, Color::White(), kDepth + 1,
                                           engine::SpriteMode::Sliced);
    return button;
}

SceneObject* Icon(SceneObject& button, std::string_view sprite) {
    SceneObject* icon = Node(button, sprite, Px(-ReplayBar::kButtonPx.x / 2 + 14 + kIconPx / 2, 3));
    widgets::AddSprite(*icon, sprite, {kIconPx, kIconPx}, Color::White(), kDepth + 2);
    return icon;
}

// The label in the room right of the icon.
constexpr float kLabelLeftPx = -ReplayBar::kButtonPx.x / 2 + 14 + kIconPx + 8;
constexpr float kLabelRightPx = ReplayBar::kButtonPx.x / 2 - 10;

// A text in the player's language, written when the bar is built: the bar
// may show while the replay is paused, when no frame would fill it in.
std::string Text(engine::Scene& scene, std::string_view textId, Letters letters) {
    const std::string text = LookUpText(scene, textId);
    return LocalizedLabel(text, letters, LookUpText(scene, LString::LANG_ID)).value_or(text);
}

SceneObject* Label(SceneObject& button, std::string_view textId) {
    SceneObject* label = Node(button, textId, Px((kLabelLeftPx + kLabelRightPx) / 2, 3));
    widgets::AddText(*label, kLabelPx, kDepth + 2, Text(button.GetScene(), textId, Letters::UPPER_CASE), true);
    widgets::LimitWidth(*label, kLabelRightPx - kLabelLeftPx, 2);
    return label;
}

}  // namespace

engine::Template ReplayBarTemplate() {
    return {"ReplayBar", [](SceneObject& root) {
                auto* view = root.AddComponent<ReplayBar>();
                widgets::AddPanel(*Node(root, "Strip"), ReplayBar::kSizePx, kDepth)->SetColor(kStripColor);

                // The title at the left of the top row, the progress track after it.
                constexpr float kLeft = -ReplayBar::kSizePx.x / 2 + 20;
                SceneObject* title = Node(root, "Title", Px(kLeft, kTopRowYPx));
                widgets::AddText(*title, 20, kDepth + 2, Text(root.GetScene(), replay_texts::REPLAY, Letters::UPPER_CASE),
                                 true, HorizontalAlignment::Left, VerticalAlignment::Middle, kProgressColor);
                widgets::LimitWidth(*title, 150);
                constexpr float kTrackLeft = kLeft + 164, kTrackRight = ReplayBar::kSizePx.x / 2 - 20;
                constexpr float kTrackWidth = kTrackRight - kTrackLeft;
                const float trackX = (kTrackLeft + kTrackRight) / 2;
                widgets::AddSprite(*Node(root, "Track", Px(trackX, kTopRowYPx)), "white", {kTrackWidth, 6}, kTrackColor,
                                   kDepth + 1);
                view->progress = widgets::AddSprite(*Node(root, "Progress", Px(trackX, kTopRowYPx)), "white",
                                                    {kTrackWidth, 6}, kProgressColor, kDepth + 2);
                view->progress->SetFillDirection(engine::FillDirection::Horizontal);
                view->progress->SetFillAmount(0);

                // In the free orbit, how to turn it, above the strip.
                SceneObject* hint = Node(root, "OrbitHint", Px(0, ReplayBar::kSizePx.y / 2 + 22));
                // A sentence, shown as written.
                widgets::AddText(*hint, 20, kDepth + 2, LookUpText(root.GetScene(), replay_texts::ORBIT_HINT));
                widgets::LimitWidth(*hint, ReplayBar::kSizePx.x - 40);
                view->orbitHint = hint;

                SceneObject* camera = BarButton(root, *view, ReplayBar::kCamera, "Camera");
                Icon(*camera, "icon_camera");
                view->cameraLabels = {Label(*camera, replay_texts::RUN_CAMERA), Label(*camera, replay_texts::FREE_ORBIT)};

                SceneObject* pause = BarButton(root, *view, ReplayBar::kPause, "Pause");
                view->pauseIcons = {Icon(*pause, "icon_pause"), Icon(*pause, "icon_play")};
                view->pauseLabels = {Label(*pause, LString::PAUSE), Label(*pause, replay_texts::PLAYBACK)};

                SceneObject* speed = BarButton(root, *view, ReplayBar::kSpeed, "Speed");
                Icon(*speed, "icon_faster");
                view->speedText = widgets::AddText(*Node(*speed, "Value", Px((kLabelLeftPx + kLabelRightPx) / 2, 3)), 28,
                                                   kDepth + 2, "1x", true);

                SceneObject* back = BarButton(root, *view, ReplayBar::kBack, "Back");
                Icon(*back, "icon_back");
                Label(*back, LString::BACK);
            }};
}
