// The accessibility page's layout; see access_page_template.h. Places are
// in pixels from the window's centre, for a screen 720 pixels tall: two
// columns of rows (settings on the left, the run's keys on the right) in a
// landscape window; a narrow screen shrinks it whole.
#include "content/access_page_template.h"

#include <memory>

#include "content/window_widgets.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/AccessibilityPage.h"
#include "ui/LString.h"
#include "ui/WindowFit.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using widgets::Node;
using widgets::Px;
namespace names = access_names;

constexpr Vec2 kWindowPx{1180, 600};
// Upright: the settings above the keys, each column moved up or down by
// these from its place on a wide screen.
constexpr Vec2 kUprightWindowPx{620, 1070};
constexpr float kUprightLeftY = 238;
constexpr float kUprightRightY = -233;

constexpr float kHeaderPx = 76;
constexpr float kColumnPx = 540;
constexpr float kColumnX = 285;
constexpr float kRowPx = 62;
constexpr float kRowStep = 72;
constexpr float kFirstRowY = 170;
constexpr float kLabelPx = 26;
constexpr float kValuePx = 26;
constexpr Vec2 kButtonPx{280, 72};
constexpr float kButtonsY = -250;

// A row that shows a value on its right and does `operation` when pressed.
engine::TextMesh* ValueRow(SceneObject& parent, std::string_view name, engine::Vec3 at, std::string_view textId,
                           int depth, engine::Component& target, std::string operation,
                           std::vector<std::string> args = {}) {
    SceneObject* row = widgets::RowStrip(parent, name, at, {kColumnPx, kRowPx}, depth);
    const float left = -kColumnPx / 2 + 24;
    SceneObject* label = Node(*row, "Label", Px(left, 0));
    widgets::AddLabel(*label, textId, kLabelPx, depth + 1, true, Letters::UPPER_FIRST,
                      engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    widgets::LimitWidth(*label, kColumnPx * 0.5f);
    // The value stands on a darker chip, so it reads as what a press changes.
    SceneObject* chip = Node(*row, "Chip", Px(kColumnPx / 2 - 124, 0));
    widgets::AddSprite(*chip, "panel_r16", {220, kRowPx - 14}, Color(0, 0, 0, 0.35f), depth + 1,
                       engine::SpriteMode::Sliced);
    engine::TextMesh* value = widgets::AddText(*Node(*chip, "Value"), kValuePx, depth + 2, "", true);
    widgets::LimitWidth(value->Object(), 200);
    auto* press = row->AddComponent<engine::PressTarget>();
    press->SetTarget(target, std::move(operation), std::move(args));
    press->pressEvent = widgets::kClickEvent;
    return value;
}

}  // namespace

SceneObject* BuildAccessibilityPage(SceneObject& parent, int depth) {
    SceneObject* page = Node(parent, names::kPage);
    auto* fit = page->AddComponent<WindowFit>();
    auto* script = page->AddComponent<AccessibilityPage>();
    script->fit = fit;
    script->widePanelPx = kWindowPx;
    script->uprightPanelPx = kUprightWindowPx;
    script->wideColumnX = kColumnX;
    script->uprightLeftY = kUprightLeftY;
    script->uprightRightY = kUprightRightY;
    script->headerPx = kHeaderPx;
    // The dim takes every press that misses the window's rows.
    SceneObject* dim = Node(*page, "Dim");
    widgets::AddSprite(*dim, "white", {6000, 6000}, widgets::kDimColor, depth);
    dim->AddComponent<engine::PressTarget>();
    script->panel = widgets::AddPanel(*Node(*page, "Panel"), kWindowPx, depth + 1);
    script->header = widgets::HeaderBand(*page, kWindowPx, kHeaderPx, depth + 2);
    SceneObject* title = Node(*page, "Title", Px(0, kWindowPx.y / 2 - kHeaderPx / 2));
    widgets::AddLabel(*title, LString::ACCESSIBILITY, 34, depth + 3, true, Letters::UPPER_CASE);
    widgets::LimitWidth(*title, kUprightWindowPx.x - 60);
    script->title = title;

    // Two columns side by side on a wide screen, one above the other on an
    // upright one (the page moves them).
    SceneObject* left = Node(*page, "Settings", Px(-kColumnX, 0));
    SceneObject* right = Node(*page, "Controls", Px(kColumnX, 0));
    script->leftColumn = left;
    script->rightColumn = right;

    const int rows = depth + 2;
    auto y = [](int i) { return kFirstRowY - kRowStep * static_cast<float>(i); };
    const Vec2 switchPx{kColumnPx, kRowPx};
    script->btnCalm = widgets::SwitchRow(*left, names::kCalm, Px(0, y(0)), switchPx, "icon_calm",
                                         LString::CALM_MODE, rows, *script, "CalmClick");
    script->btnColourSafe = widgets::SwitchRow(*left, names::kColourSafe, Px(0, y(1)), switchPx,
                                               "icon_colour_safe", LString::COLOUR_SAFE, rows, *script, "ColourSafeClick");
    script->btnCaptions = widgets::SwitchRow(*left, names::kCaptions, Px(0, y(2)), switchPx, "icon_sound",
                                             LString::CAPTIONS, rows, *script, "CaptionsClick");
    script->btnRumble = widgets::SwitchRow(*left, names::kRumble, Px(0, y(3)), switchPx, "icon_rumble",
                                           LString::RUMBLE, rows, *script, "RumbleClick");
    script->txtScale = ValueRow(*left, names::kScale, Px(0, y(4)), LString::DISPLAY_SIZE, rows, *script, "ScaleClick");
    script->txtGraphics =
        ValueRow(*left, names::kGraphics, Px(0, y(5)), LString::GRAPHICS, rows, *script, "GraphicsClick");
    SceneObject* note = Node(*left, "GraphicsNote", Px(0, y(5) - 48));
    // Sentences, shown as written (the page fills them in).
    script->txtNote = widgets::AddText(*note, 20, rows, "", false, engine::HorizontalAlignment::Center,
                                       engine::VerticalAlignment::Middle, widgets::kLabelColor);
    widgets::LimitWidth(*note, kColumnPx);

    // The run's keys: what each row shows is "key   button".
    SceneObject* heading = Node(*right, "ControlsHeading", Px(0, y(0)));
    widgets::AddLabel(*heading, LString::CONTROLS_HEADING, 26, rows, true, Letters::UPPER_CASE,
                      engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle, widgets::kLabelColor);
    const std::string_view actionTexts[] = {LString::TURN_LEFT, LString::TURN_RIGHT, LString::NITRO, LString::PAUSE};
    for (int i = 0; i < 4; ++i)
        script->txtControls[static_cast<std::size_t>(i)] =
            ValueRow(*right, names::kControlRows[i], Px(0, y(i + 1)), actionTexts[i], rows, *script,
                     "ChooseControl", {std::to_string(i)});
    SceneObject* prompt = Node(*right, names::kPrompt, Px(0, y(5) + 12));
    script->txtPrompt = widgets::AddText(*prompt, 22, rows + 1, "", true, engine::HorizontalAlignment::Center,
                                         engine::VerticalAlignment::Middle, Color::FromBytes(255, 210, 80));
    widgets::LimitWidth(*prompt, kColumnPx, 2);
    prompt->SetActive(false);
    script->prompt = prompt;

    widgets::Button(*right, names::kReset, Px(-110, kButtonsY), kButtonPx, widgets::kBlueButton, "icon_retry",
                    LString::RESET_CONTROLS, rows, *script, "ResetControls");
    widgets::Button(*right, names::kClose, Px(160, kButtonsY), {200, kButtonPx.y}, widgets::kGreenButton, "",
                    LString::OK, rows, *script, "Close");
    page->SetActive(false);
    return page;
}
