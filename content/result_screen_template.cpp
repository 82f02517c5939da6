// The results screen's authored layout; see result_screen_template.h. Places
// are in pixels from the window's centre, for a screen 720 pixels tall.
#include "content/result_screen_template.h"

#include <array>
#include <string>

#include "content/run_template.h"
#include "content/window_widgets.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"
#include "ui/ButtonRow.h"
#include "ui/LString.h"
#include "ui/ModeIcons.h"
#include "ui/ReplayTextIds.h"
#include "run/ResultScreen.h"
#include "ui/WindowFit.h"

namespace {

using engine::Color;
using engine::HorizontalAlignment;
using engine::SceneObject;
using engine::Vec2;
using engine::VerticalAlignment;
using widgets::Node;
using widgets::Px;

// The window and what must stay on screen around it.
constexpr Vec2 kPanelPx{600, 560};
constexpr Vec2 kDesignPx{660, 640};
constexpr float kHeaderPx = 84;
// The table: three rows and the total.
constexpr Vec2 kRowPx{540, 54};
constexpr std::array<float, 3> kRowY = {144, 82, 20};
constexpr Vec2 kTotalRowPx{540, 76};
constexpr float kTotalY = -66;
constexpr float kLabelX = -kRowPx.x / 2 + 24;  // left edge of the labels
constexpr float kValueRightX = 198;           // right edge of the numbers
constexpr float kCoinX = 228;                 // centre of the coin after a number
constexpr float kLabelMaxPx = 300;            // a row label ends well before the numbers
constexpr float kTitleMaxPx = 520;
constexpr float kButtonsY = -200;
constexpr Vec2 kButtonPx{186, 78};
constexpr float kButtonGapPx = 10;

constexpr float kTitlePx = 36;
constexpr float kRowLabelPx = 26;
constexpr float kRowValuePx = 32;
constexpr float kTotalLabelPx = 30;
constexpr float kTotalValuePx = 44;
constexpr float kRowCoinPx = 34;
constexpr float kTotalCoinPx = 44;
constexpr Color kTotalLabelColor = Color::FromBytes(255, 204, 120);
constexpr Color kSunburstColor = Color::FromBytes(255, 206, 100, 90);

// A fader on `o` (the screen collects its branch when it is created).
AlphaControl* Fader(SceneObject& o) { return o.AddComponent<AlphaControl>(); }

// A table row's label, left in the row.
void RowLabel(SceneObject& row, std::string_view textId, int depth) {
    SceneObject* label = Node(row, "Label", Px(kLabelX, 0));
    widgets::AddLabel(*label, textId, kRowLabelPx, depth, false, Letters::UPPER_FIRST, HorizontalAlignment::Left,
                      VerticalAlignment::Middle, widgets::kLabelColor);
    widgets::LimitWidth(*label, kLabelMaxPx);
}

// A label of the total row, in the total's colour.
void TotalLabel(SceneObject& parent, std::string_view name, std::string_view textId, int depth) {
    SceneObject* label = Node(parent, name, Px(kLabelX, kTotalY));
    widgets::AddLabel(*label, textId, kTotalLabelPx, depth, true, Letters::UPPER_CASE, HorizontalAlignment::Left,
                      VerticalAlignment::Middle, kTotalLabelColor);
    widgets::LimitWidth(*label, kLabelMaxPx);
}

// A number right-aligned in the value column, at `y` below `parent`.
engine::TextMesh* RowNumber(SceneObject& parent, float x, float y, float sizePx, int depth) {
    return widgets::AddText(*Node(parent, "Text", Px(x, y)), sizePx, depth, "0", true, HorizontalAlignment::Right,
                            VerticalAlignment::Middle);
}

void Coin(SceneObject& parent, float x, float y, float sizePx, int depth) {
    widgets::AddSprite(*Node(parent, "Coin", Px(x, y)), "coin", {sizePx, sizePx}, Color::White(), depth);
}

// The endless layout: labels (faded with the table) and four numbers, each
// with its own fader; the total's group pulses.
void BuildEndless(SceneObject& screen, ResultScreen& results, int depth) {
    SceneObject* values = Node(screen, result_names::kEndlessValues);
    results.endlessValues = values;

    SceneObject* labels = Node(*values, "Labels");
    results.resultTableAlpha.push_back(Fader(*labels));
    SceneObject* title = Node(*labels, "Title", Px(0, kPanelPx.y / 2 - kHeaderPx / 2));
    widgets::AddLabel(*title, LString::YOUR_SCORE, kTitlePx, depth + 4, true, Letters::UPPER_CASE);
    widgets::LimitWidth(*title, kTitleMaxPx);
    const std::array<std::string_view, 3> rowTexts = {LString::DISTANCE, LString::CHECKPOINTS,
                                                      LString::NITRO_COLLECTED};
    for (std::size_t i = 0; i < rowTexts.size(); ++i) {
        SceneObject* row = widgets::RowStrip(*labels, "Row" + std::to_string(i), Px(0, kRowY[i]), kRowPx, depth + 2);
        RowLabel(*row, rowTexts[i], depth + 4);
    }
    TotalLabel(*labels, "TotalLabel", LString::TOTAL, depth + 4);

    // Distance, checkpoint bonus, overtake bonus: the bonuses are coins.
    for (int i = 0; i < 3; ++i) {
        SceneObject* value = Node(*values, "Value" + std::to_string(i));
        results.resultValuesAlpha[i] = Fader(*value);
        results.txtAnimatedValues[i] = RowNumber(*value, kValueRightX, kRowY[i], kRowValuePx, depth + 4);
        if (i > 0) Coin(*value, kCoinX, kRowY[i], kRowCoinPx, depth + 4);
    }
    // The total, grouped around its middle so that it pulses in place.
    constexpr float kTotalGroupX = 170;
    SceneObject* total = Node(*values, result_names::kTotalValue, Px(kTotalGroupX, kTotalY));
    results.resultValuesAlpha[3] = Fader(*total);
    results.txtAnimatedValues[3] = RowNumber(*total, kValueRightX - kTotalGroupX, 0, kTotalValuePx, depth + 4);
    Coin(*total, kCoinX + 2 - kTotalGroupX, 0, kTotalCoinPx, depth + 4);
    results.tTotal = &total->GetTransform();
    results.totalDistance = results.txtAnimatedValues[0];
    results.totalCoins = results.txtAnimatedValues[3];
}

// The race layout: shown all at once after the table; the medal and title
// of the league, the place, the time and the prize.
void BuildRace(SceneObject& screen, ResultScreen& results, int depth) {
    SceneObject* values = Node(screen, result_names::kRaceValues);
    results.raceValues = values;

    SceneObject* labels = Node(*values, "Labels");
    results.resultTableAlpha.push_back(Fader(*labels));
    constexpr float kTimeY = 8;
    SceneObject* timeRow = widgets::RowStrip(*labels, "TimeRow", Px(0, kTimeY), kRowPx, depth + 2);
    RowLabel(*timeRow, LString::TIME, depth + 4);
    TotalLabel(*labels, "RewardLabel", LString::REWARD, depth + 4);

    // The league: its title in the header band, its medal on rays at the left.
    constexpr Vec2 kMedalAt{-150, 118};
    constexpr Vec2 kMedalPx{104, 130};
    // The disc sits below the middle of the medal's picture (ribbon above).
    constexpr float kDiscBelowCentre = 24.0f / 200 * kMedalPx.y;
    SceneObject* league = Node(*values, "league");
    SceneObject* title = Node(*league, "title", Px(0, kPanelPx.y / 2 - kHeaderPx / 2));
    widgets::AddText(*title, kTitlePx, depth + 4, "", true);
    widgets::LimitWidth(*title, kTitleMaxPx);
    widgets::AddSprite(*Node(*league, "Sunburst", Px(kMedalAt.x, kMedalAt.y - kDiscBelowCentre)), "sunburst",
                       {200, 200}, kSunburstColor, depth + 2);
    results.resultIcon = widgets::AddSprite(*Node(*league, "icon", Px(kMedalAt.x, kMedalAt.y)),
                                            LeagueMedalSprite(1), kMedalPx, Color::White(), depth + 4);

    // The place: a big number with its suffix raised beside it.
    constexpr float kPlaceX = 120;
    SceneObject* position = Node(*values, "position");
    widgets::AddLabel(*Node(*position, "label", Px(100, 172)), LString::POSITION, 22, depth + 4, false,
                      Letters::UPPER_CASE, HorizontalAlignment::Center, VerticalAlignment::Middle,
                      widgets::kLabelColor);
    widgets::AddText(*Node(*position, "value", Px(kPlaceX, 110)), 96, depth + 4, "", true, HorizontalAlignment::Right,
                     VerticalAlignment::Middle);
    widgets::AddText(*Node(*position, "value2", Px(kPlaceX + 4, 130)), 40, depth + 4, "", true,
                     HorizontalAlignment::Left, VerticalAlignment::Middle);

    SceneObject* time = Node(*values, "time");
    RowNumber(*time, kCoinX + 17, kTimeY, kRowValuePx, depth + 4)->Object().SetName("value");

    SceneObject* total = Node(*values, "total");
    RowNumber(*total, kValueRightX, kTotalY, kTotalValuePx, depth + 4)->Object().SetName("value");
    Coin(*total, kCoinX + 2, kTotalY, kTotalCoinPx, depth + 4);
}

}  // namespace

SceneObject* BuildResultScreen(SceneObject& parent, Game& game, int depth) {
    SceneObject* holder = Node(parent, run_names::kResults);
    auto* fit = holder->AddComponent<WindowFit>();
    fit->designSize = kDesignPx;

    SceneObject* screen = Node(*holder, run_names::kResultScreen);
    auto* results = screen->AddComponent<ResultScreen>();

    // Background: the dimmed run and the window.
    SceneObject* background = Node(*screen, result_names::kBackground);
    results->bgAlpha = Fader(*background);
    widgets::AddSprite(*Node(*background, "Dim"), "white", {8000, 8000}, widgets::kDimColor, depth);
    widgets::AddPanel(*Node(*background, "Panel"), kPanelPx, depth + 1);

    // The table both layouts share: the header band and the total row.
    SceneObject* table = Node(*screen, result_names::kTable);
    results->resultTableAlpha.push_back(Fader(*table));
    widgets::HeaderBand(*table, kPanelPx, kHeaderPx, depth + 3);
    widgets::HighlightStrip(*table, "TotalRow", Px(0, kTotalY), kTotalRowPx, depth + 2);

    BuildEndless(*screen, *results, depth);
    BuildRace(*screen, *results, depth);

    // Buttons: back to the garage, and (not after a race) once more.
    SceneObject* buttons = Node(*screen, result_names::kButtons, Px(0, kButtonsY));
    // Three buttons side by side within the panel.
    buttons->AddComponent<ButtonRow>()->spacingPixels = kButtonGapPx;
    SceneObject* garage = widgets::Button(*buttons, run_names::kResultGarageButton, {}, kButtonPx, widgets::kBlueButton,
                                          "icon_garage", LString::GARAGE, depth + 4, game, "ModeGarage");
    results->btnGarageAlpha = Fader(*garage);
    SceneObject* retry = widgets::Button(*buttons, run_names::kRetryButton, {}, kButtonPx, widgets::kGreenButton,
                                         "icon_retry", LString::RETRY, depth + 4, game, "RestartGame");
    results->btnRetryAlpha = Fader(*retry);
    SceneObject* watch = widgets::Button(*buttons, result_names::kWatchButton, {}, kButtonPx, widgets::kBlueButton,
                                         "icon_watch", replay_texts::WATCH, depth + 4, *results, "Watch");
    results->btnWatchAlpha = Fader(*watch);

    holder->SetActive(false);
    return screen;
}
