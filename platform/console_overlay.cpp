// Console overlay: keys and typed text into an input line, lines run through
// the console with "frames"/"seconds" waits queued on the host's loop, and
// the panel drawn by a 2D camera of its own; see console_overlay.h.
#include "platform/console_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"

namespace engine {

namespace {

// Held Backspace, Left and Right repeat after this delay, at this interval (real seconds).
constexpr double kRepeatDelay = 0.45;
constexpr double kRepeatInterval = 0.05;
// The caret blinks with this period, shown for the first part of it.
constexpr double kBlinkPeriod = 1.0;
constexpr double kBlinkShown = 0.6;
// Below this depth no camera of the game is expected; the overlay's camera sits above it in any case.
constexpr float kMinimumDepth = 100;
constexpr std::string_view kPrompt = "> ";
constexpr std::string_view kFontFile = "DejaVuSansMono.ttf";

const Color kPanelColor(0.03f, 0.04f, 0.07f, 0.88f);
const Color kSeparatorColor(1, 1, 1, 0.25f);
const Color kCaretColor(1.0f, 0.85f, 0.3f, 1);
const Color kStatusColor(0.6f, 0.65f, 0.7f, 1);
const Color kInputColor(1, 1, 1, 1);

// Output leaves the switch and takes the plain colour at the end.
Color ColorOf(ConsoleOverlay::LineKind kind) {
    switch (kind) {
        case ConsoleOverlay::LineKind::Command: return {0.55f, 0.8f, 1.0f, 1};
        case ConsoleOverlay::LineKind::Error: return {1.0f, 0.45f, 0.4f, 1};
        case ConsoleOverlay::LineKind::Note: return {0.6f, 0.9f, 0.55f, 1};
        case ConsoleOverlay::LineKind::Output: break;
    }
    return {0.88f, 0.9f, 0.92f, 1};
}

// In UTF-8 every byte of a character after its first has the form 10xxxxxx. For é, stored as C3
// A9, A9 masks to 80 and is a continuation, while C3 masks to C0 and starts the character.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// True for an empty string too, so Submit queues nothing when Enter is pressed on an empty line.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Pixels from the screen centre to the view's units.
Vec3 AtPixels(float x, float y) { return {x / kUIPixelsPerUnit, y / kUIPixelsPerUnit, 0}; }

std::string FormatSeconds(double s) {
    char buffer[32];
    // Three significant digits: 12.345 becomes 12.3 and 0.5 stays 0.5.
    std::snprintf(buffer, sizeof buffer, "%.3g", s);
    return buffer;
}

}  // namespace

const ClassInfo& ConsoleOverlay::StaticClass() {
    // Built on the first call and shared afterwards. The names registered here are what console
    // lines use, as in "call ConsoleOverlay.Open".
    static const auto info = DescribeClass<ConsoleOverlay, Component>("ConsoleOverlay", [](auto& c) {
        c.Operation("Open", &ConsoleOverlay::Open)
            .Operation("Close", &ConsoleOverlay::Close)
            .Field("open", &ConsoleOverlay::open_);
    });
    return info;
}

// Just stores the hooks. The console needs the scene, and object_ is still null while a
// constructor runs, so it is made in OnCreate.
ConsoleOverlay::ConsoleOverlay(Console::Hooks hooks) : hooks_(std::move(hooks)) {}

ConsoleOverlay::~ConsoleOverlay() = default;

void ConsoleOverlay::OnCreate() {
    Console::Hooks hooks = hooks_;
    // These hooks note the request in wait_ and return at once. Blocking here would stop the frame
    // loop that the wait depends on; OnLateFrame counts the frames and ends the wait.
    hooks.runFrames = [this](std::int64_t frames) {
        wait_ = {};
        wait_.active = true;
        wait_.frames = frames;
    };
    hooks.runSeconds = [this](double seconds) {
        wait_ = {};
        wait_.active = true;
        wait_.bySeconds = true;
        wait_.seconds = seconds;
        wait_.started = GetScene().GetTime().RealTimeSinceStart();
    };
    // The console writes into out_, from which AddOutput takes the text after each line.
    // programKeys_ goes to the console and to the scene's input alike, so a "key" command reaches
    // the game as input.
    console_ = std::make_unique<Console>(GetScene(), &programKeys_, out_, std::move(hooks));
    GetScene().GetInput().SetProgramSource(&programKeys_);
}

void ConsoleOverlay::OnDestroy() {
    Input& input = GetScene().GetInput();
    // programKeys_ is a member of this component, so the input layer has to let go of the pointer
    // before the component's memory is released.
    input.SetProgramSource(nullptr);
    input.SetKeysCaptured(false);
    input.SetTextInputWanted(false);
}

// Switched off or deactivated: the game gets its keyboard back.
void ConsoleOverlay::OnDisable() { Close(); }

void ConsoleOverlay::Open() {
    if (open_) return;
    open_ = true;
    Input& input = GetScene().GetInput();
    input.SetKeysCaptured(true);
    input.SetTextInputWanted(true);
    // The view is built on first opening. If BuildView finds no free layer, view_ stays null: the
    // overlay still takes keys and runs lines, and the next opening tries again.
    if (!view_) {
        AddLine("Commands: call print expect pref key press click echo frames seconds quit. Esc closes.",
                LineKind::Note);
        BuildView();
    }
    if (view_) view_->SetActive(true);
    // Clearing these makes the next OnLateFrame claim the layer, lay out and fill in the texts
    // afresh. While the panel is closed those steps are skipped, so the window size or the cameras
    // may have changed since.
    componentCountSeen_ = 0;
    laidOutWidth_ = laidOutHeight_ = 0;
    textsDirty_ = true;
    TouchCaret();
}

void ConsoleOverlay::Close() {
    if (!open_) return;
    // The typed text, the queued lines and a running wait are kept: a half-written line is there
    // at the next opening, and queued lines go on running behind the closed panel.
    open_ = false;
    // Without this, a key still held at closing could go on repeating if the panel is opened
    // again.
    repeatKey_ = Key::Unknown;
    Input& input = GetScene().GetInput();
    input.SetKeysCaptured(false);
    input.SetTextInputWanted(false);
    if (view_) view_->SetActive(false);
}

// ---- Keys and text ----

void ConsoleOverlay::OnFrame() {
    Input& input = GetScene().GetInput();
    if (!open_) {
        if (input.GetKeyDown(Key::Backquote)) Open();
        return;
    }
    HandleKeys(input);
}

void ConsoleOverlay::HandleKeys(Input& input) {
    // Tested before the typed text is read, so nothing typed in the closing frame enters the line.
    if (input.CapturedKeyDown(Key::Escape) || input.CapturedKeyDown(Key::Backquote)) {
        Close();
        return;
    }
    // Typed text goes in first and Enter is handled last, so characters that arrive in the same
    // frame as Enter belong to the submitted line.
    InsertTyped(input.TypedText());
    if (Repeats(input, Key::Backspace)) DeleteBeforeCaret();
    if (Repeats(input, Key::Left)) MoveCaret(-1);
    if (Repeats(input, Key::Right)) MoveCaret(+1);
    if (input.CapturedKeyDown(Key::Up)) RecallHistory(-1);
    if (input.CapturedKeyDown(Key::Down)) RecallHistory(+1);
    if (input.CapturedKeyDown(Key::Enter)) Submit();
}

// True in the frame a key goes down, then at intervals while it is held: pressed at 10.00 s, it
// fires at 10.00, 10.45, 10.50 and so on, as frames allow. There is one repeatKey_, so pressing
// Left while Backspace is held moves the repeat to Left.
bool ConsoleOverlay::Repeats(Input& input, Key key) {
    const double now = GetScene().GetTime().RealTimeSinceStart();
    if (input.CapturedKeyDown(key)) {
        repeatKey_ = key;
        nextRepeat_ = now + kRepeatDelay;
        return true;
    }
    if (repeatKey_ != key || !input.CapturedKey(key) || now < nextRepeat_) return false;
    // A slow frame repeats once, not in a burst.
    nextRepeat_ = std::max(nextRepeat_ + kRepeatInterval, now);
    return true;
}

void ConsoleOverlay::InsertTyped(std::string_view utf8) {
    std::string text;
    for (char c : utf8) {
        // Unsigned, because a plain char may be signed; the bytes of non-ASCII characters would
        // then be negative, compare below 0x20 and be dropped.
        const auto byte = static_cast<unsigned char>(c);
        // The back-quote is the overlay's own key, never part of a command;
        // control characters come as keys.
        if (c == '`' || byte < 0x20 || byte == 0x7F) continue;
        text += c;
    }
    if (text.empty()) return;
    // caret_ is a byte offset, so it moves on by the number of bytes inserted, not of characters.
    input_.insert(caret_, text);
    caret_ += text.size();
    TouchCaret();
}

void ConsoleOverlay::DeleteBeforeCaret() {
    if (caret_ == 0) return;
    // Steps back to the first byte of the character, so a whole one is erased. With é before a
    // caret at 2, start goes from 1 to 0 and two bytes go.
    std::size_t start = caret_ - 1;
    while (start > 0 && IsContinuationByte(input_[start])) --start;
    input_.erase(start, caret_ - start);
    caret_ = start;
    TouchCaret();
}

// Moves by one whole UTF-8 character, keeping the caret off the middle of one, where an insertion
// would split it. At either end the caret stays put but still becomes visible again.
void ConsoleOverlay::MoveCaret(int direction) {
    if (direction < 0 && caret_ > 0) {
        --caret_;
        while (caret_ > 0 && IsContinuationByte(input_[caret_])) --caret_;
    } else if (direction > 0 && caret_ < input_.size()) {
        ++caret_;
        while (caret_ < input_.size() && IsContinuationByte(input_[caret_])) ++caret_;
    }
    TouchCaret();
}

void ConsoleOverlay::RecallHistory(int direction) {
    if (history_.empty()) return;
    // An index equal to the history's size stands for the line being written. It is saved before
    // moving away: with two entries, Up shows entry 1, then 0, and Down twice brings the draft
    // back. Changes made to a recalled entry are not stored.
    if (historyIndex_ == history_.size()) draft_ = input_;
    if (direction < 0) {
        if (historyIndex_ == 0) return;
        --historyIndex_;
    } else {
        if (historyIndex_ == history_.size()) return;
        ++historyIndex_;
    }
    input_ = historyIndex_ == history_.size() ? draft_ : history_[historyIndex_];
    caret_ = input_.size();
    TouchCaret();
}

// Queues the line instead of running it; RunPending executes it from OnLateFrame, after any wait
// in progress. Blank lines are echoed but neither queued nor remembered.
void ConsoleOverlay::Submit() {
    std::string line = std::move(input_);
    input_.clear();
    caret_ = 0;
    draft_.clear();
    AddLine(std::string(kPrompt) + line, LineKind::Command);
    if (!IsBlank(line)) {
        // A line equal to the one before it is stored once, so repeating a command does not fill
        // the history with copies.
        if (history_.empty() || history_.back() != line) history_.push_back(line);
        if (history_.size() > kKeptHistory) history_.pop_front();
        pending_.push_back(std::move(line));
    }
    // Set after entries were added or dropped, so that it again means the empty new line and the
    // next Up recalls the newest entry.
    historyIndex_ = history_.size();
    TouchCaret();
}

void ConsoleOverlay::TouchCaret() {
    // The blink is timed from here, so the caret shows for the first 0.6 s after each edit or move
    // and does not vanish while someone types.
    caretTouched_ = GetScene().GetTime().RealTimeSinceStart();
    textsDirty_ = true;
}

// ---- Running lines ----

void ConsoleOverlay::OnLateFrame() {
    // The frame that started a wait does not count toward it.
    if (wait_.active) {
        ++wait_.framesDone;
        if (WaitOver()) FinishWait();
        textsDirty_ = true;
    }
    // Comes before the open_ test, so queued lines also run while the panel is closed or could not
    // be built.
    RunPending();
    if (!open_ || !view_) return;
    // The order matters: the layout uses the camera, and the texts use the sizes and positions
    // that the layout computed.
    ClaimLayerAndDepth(false);
    Layout();
    RefreshTexts();
}

// Runs lines until one begins a wait or the queue is empty, so several quick commands can finish
// in a single frame. Execute starts a wait through the hooks set in OnCreate, which the loop
// condition then sees.
void ConsoleOverlay::RunPending() {
    while (!wait_.active && !pending_.empty() && console_) {
        const std::string line = std::move(pending_.front());
        pending_.pop_front();
        console_->Execute(line);
        AddOutput();
        if (console_->QuitRequested()) {
            GetScene().GetDevice().Quit(console_->QuitStatus());
            // Lines queued after a quit are dropped, so they do not run in frames still drawn
            // before the program ends.
            pending_.clear();
            return;
        }
        if (wait_.active && WaitOver()) FinishWait();  // "frames 0"
    }
}

bool ConsoleOverlay::WaitOver() const {
    if (!wait_.active) return true;
    if (wait_.bySeconds) return GetScene().GetTime().RealTimeSinceStart() - wait_.started >= wait_.seconds;
    return wait_.framesDone >= wait_.frames;
}

// Composes the note from wait_ before clearing it. For a wait by time the seconds are those asked
// for, and the frame count shows how many frames they took.
void ConsoleOverlay::FinishWait() {
    const std::string frames = std::to_string(wait_.framesDone) + (wait_.framesDone == 1 ? " frame" : " frames");
    AddLine(wait_.bySeconds ? "ran " + frames + " in " + FormatSeconds(wait_.seconds) + " s" : "ran " + frames,
            LineKind::Note);
    wait_ = {};
}

void ConsoleOverlay::AddOutput() {
    const std::string text = out_.str();
    // str({}) empties the text while clear() merely resets the error flags; without the first, the
    // next command's output would repeat this one's.
    out_.str({});
    out_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const bool error = line.rfind("error:", 0) == 0;
        AddLine(std::move(line), error ? LineKind::Error : LineKind::Output);
        // Skips the newline. Since output ends with one, start then reaches the end of the text
        // and no empty line is added: "a\nb\n" gives a and b.
        start = end + 1;
    }
}

void ConsoleOverlay::AddLine(std::string text, LineKind kind) {
    lines_.push_back({std::move(text), kind});
    // Drops the oldest line once the limit is passed, so a long session does not grow without
    // bound.
    if (lines_.size() > kKeptLines) lines_.pop_front();
    textsDirty_ = true;
}

// ---- The view ----

void ConsoleOverlay::BuildView() {
    Scene& scene = GetScene();
    layer_ = scene.AddLayer(kLayerName);
    // Returns before anything is created, leaving view_ null, which OnLateFrame and Close test
    // for.
    if (layer_ < 0) {
        scene.GetLog().Warning("console overlay: all 32 layers are taken; the panel is not drawn, commands still run");
        return;
    }
    font_ = Font::Load(kFontFile, scene.GetLog());
    SpriteAtlasBuilder builder;
    // One plain white patch serves the panel, separator and caret, each coloured through SetColor.
    builder.Add("white", 4, 4, [](SpriteCanvas& c) { c.Clear(Color::White()); });
    atlas_ = builder.Build("console");

    auto make = [&](std::string name, SceneObject* parent) {
        SceneObject* o = scene.CreateObject(std::move(name), parent);
        o->SetLayer(layer_);
        return o;
    };
    // Everything drawn hangs below this one object, so Open and Close show or hide the whole panel
    // with a single SetActive.
    view_ = make("Console View", &Object());
    SceneObject* cameraObject = make("Console Camera", view_);
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    camera_ = cameraObject->AddComponent<Camera>();
    camera_->orthographic = true;
    camera_->nearClip = -100;
    camera_->farClip = 100;
    // The colour already on screen is kept, so the game stays visible around and through the
    // translucent panel.
    camera_->clearColor = false;
    // This camera sees the console's layer and no other: layer 5 gives the mask 32.
    // ClaimLayerAndDepth does the reverse and takes that bit away from the other cameras.
    camera_->cullingMask = 1u << layer_;
    camera_->depth = kMinimumDepth;

    auto makeSprite = [&](std::string name, Color color, int depth) {
        Sprite* s = make(std::move(name), view_)->AddComponent<Sprite>();
        s->SetAtlas(atlas_);
        s->SetSprite("white");
        s->SetColor(color);
        s->SetDepth(depth);
        return s;
    };
    auto makeText = [&](std::string name, HorizontalAlignment h, Color color) {
        TextMesh* t = make(std::move(name), view_)->AddComponent<TextMesh>();
        t->SetFont(font_);
        t->SetAlignment(h, VerticalAlignment::Top);
        t->SetColor(color);
        t->SetDepth(2);
        return t;
    };
    panel_ = makeSprite("Console Panel", kPanelColor, 0);
    separator_ = makeSprite("Console Separator", kSeparatorColor, 1);
    for (std::size_t i = 0; i < kVisibleLines; ++i)
        lineTexts_.push_back(makeText("Console Line " + std::to_string(i + 1), HorizontalAlignment::Left, ColorOf(LineKind::Output)));
    inputText_ = makeText("Console Input", HorizontalAlignment::Left, kInputColor);
    statusText_ = makeText("Console Status", HorizontalAlignment::Right, kStatusColor);
    caretSprite_ = makeSprite("Console Caret", kCaretColor, 3);
}

void ConsoleOverlay::ClaimLayerAndDepth(bool force) {
    Scene& scene = GetScene();
    const std::size_t count = scene.Components().size();
    // Going through the cameras is skipped while the number of components is unchanged; Open
    // resets the stored count to have it done again.
    if (!force && count == componentCountSeen_) return;
    componentCountSeen_ = count;
    const std::uint32_t mask = 1u << layer_;
    float deepest = -std::numeric_limits<float>::infinity();
    for (Camera* cam : scene.ComponentsOf<Camera>()) {
        if (cam == camera_) continue;
        // Otherwise a game camera whose mask includes this layer would draw the panel a second
        // time, in its own view.
        cam->cullingMask &= ~mask;
        deepest = std::max(deepest, cam->depth);
    }
    // Stays above the deepest other camera: a deepest depth of 20 gives 100 and one of 150 gives
    // 151. With no other camera deepest is minus infinity, and the minimum wins.
    camera_->depth = std::max(kMinimumDepth, deepest + 1);
}

void ConsoleOverlay::Layout() {
    const Device& device = GetScene().GetDevice();
    const int width = device.screenWidth, height = device.screenHeight;
    // The layout depends on the window size alone, so it is redone when that changes or after Open
    // has zeroed the stored size.
    if (width == laidOutWidth_ && height == laidOutHeight_) return;
    laidOutWidth_ = width;
    laidOutHeight_ = height;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    camera_->orthographicSize = UIOrthographicSize(*camera_, device);

    // The panel takes the top third of the window. At a height of 720 it is 240 pixels high with a
    // padding of 7.2; the clamp holds the padding between 3 and 14 for very small or large
    // windows.
    const float panelHeight = std::round(h / 3);
    padding_ = std::clamp(panelHeight * 0.03f, 3.0f, 14.0f);
    // The height inside the padding is shared by the log rows plus one and a half more: half a row
    // of gap, with the separator in its middle, and a full row for the input line.
    lineStep_ = (panelHeight - 2 * padding_) / (static_cast<float>(kVisibleLines) + 1.5f);
    const FontLineMetrics metrics = font_->LineMetrics(100);
    // Measured at size 100 and divided by 100, this is the line height per unit of font size. A
    // ratio of 1.2 turns a 24-pixel row into size 20; the fallback avoids dividing by zero.
    const float lineHeightPerPixel = (metrics.ascent - metrics.descent + metrics.lineGap) / 100;
    fontSize_ = std::max(6.0f, lineStep_ / (lineHeightPerPixel > 0 ? lineHeightPerPixel : 1.2f));

    // Positions count from the screen centre with y upward, so the top edge is h / 2 and the left
    // edge is -w / 2.
    const float top = h / 2, left = -w / 2 + padding_;
    panel_->SetDimensions({w, panelHeight});
    panel_->GetTransform().SetLocalPosition(AtPixels(0, top - panelHeight / 2));
    for (std::size_t i = 0; i < lineTexts_.size(); ++i) {
        lineTexts_[i]->SetFontSize(fontSize_);
        lineTexts_[i]->GetTransform().SetLocalPosition(AtPixels(left, top - padding_ - static_cast<float>(i) * lineStep_));
    }
    const float separatorY = top - padding_ - (static_cast<float>(kVisibleLines) + 0.25f) * lineStep_;
    separator_->SetDimensions({w - 2 * padding_, 1});
    separator_->GetTransform().SetLocalPosition(AtPixels(0, separatorY));
    const float inputTop = top - padding_ - (static_cast<float>(kVisibleLines) + 0.5f) * lineStep_;
    inputText_->SetFontSize(fontSize_);
    statusText_->SetFontSize(fontSize_);
    statusText_->GetTransform().SetLocalPosition(AtPixels(w / 2 - padding_, inputTop));
    caretSprite_->SetDimensions({std::max(2.0f, std::round(fontSize_ / 8)), std::round(lineStep_ * 0.9f)});
    // The input line and caret are placed by PlaceInputAndCaret, which RefreshTexts reaches only
    // when this is set.
    textsDirty_ = true;
}

void ConsoleOverlay::RefreshTexts() {
    // The caret blinks on real time, so it blinks while the game is paused.
    const double sinceEdit = GetScene().GetTime().RealTimeSinceStart() - caretTouched_;
    caretSprite_->SetAlpha(std::fmod(sinceEdit, kBlinkPeriod) < kBlinkShown ? 1.0f : 0.0f);

    std::string status;
    if (wait_.active) {
        status = wait_.bySeconds ? "running " +
                                       FormatSeconds(GetScene().GetTime().RealTimeSinceStart() - wait_.started) +
                                       " of " + FormatSeconds(wait_.seconds) + " s"
                                 : "running " + std::to_string(wait_.framesDone) + " of " +
                                       std::to_string(wait_.frames) + " frames";
        if (!pending_.empty()) status += ", " + std::to_string(pending_.size()) + " queued";
    }
    // Set before the early return, because the progress of a timed wait changes without any edit.
    statusText_->SetText(status);
    if (!textsDirty_) return;
    textsDirty_ = false;

    // The newest line sits just above the input line.
    const std::size_t shown = std::min(lines_.size(), lineTexts_.size());
    const std::size_t firstSlot = lineTexts_.size() - shown;
    shownCount_ = shown;
    for (std::size_t slot = 0; slot < lineTexts_.size(); ++slot) {
        if (slot < firstSlot) {
            lineTexts_[slot]->SetText("");
            continue;
        }
        const Line& line = lines_[lines_.size() - shown + (slot - firstSlot)];
        lineTexts_[slot]->SetText(line.text);
        lineTexts_[slot]->SetColor(ColorOf(line.kind));
    }
    PlaceInputAndCaret();
}

void ConsoleOverlay::PlaceInputAndCaret() {
    const float w = static_cast<float>(laidOutWidth_), h = static_cast<float>(laidOutHeight_);
    const std::string shown = std::string(kPrompt) + input_;
    inputText_->SetText(shown);
    // Measures the prompt plus the bytes before the caret. Both are byte counts, and the caret
    // sits between characters, so substr does not cut one apart.
    const float caretOffset = MeasureTextWidth(*font_, std::string_view(shown).substr(0, kPrompt.size() + caret_), fontSize_);
    // A line longer than the panel scrolls left so the caret stays in view.
    float left = -w / 2 + padding_;
    const float right = w / 2 - padding_ - caretSprite_->Dimensions().x;
    // With a width of 800, padding 8 and a caret 2 wide, left is -392 and right is 390. A caret
    // offset of 900 would end at 508, so left becomes -510 and the caret lands at the right edge.
    if (left + caretOffset > right) left = right - caretOffset;
    const float inputTop = h / 2 - padding_ - (static_cast<float>(kVisibleLines) + 0.5f) * lineStep_;
    inputText_->GetTransform().SetLocalPosition(AtPixels(left, inputTop));
    caretSprite_->GetTransform().SetLocalPosition(AtPixels(left + caretOffset + 1, inputTop - lineStep_ / 2));
}

std::vector<std::string> ConsoleOverlay::ShownLines() const {
    std::vector<std::string> texts;
    // Reads the filled slots at the bottom, as of the last refresh; lines added since then do not
    // appear yet.
    for (std::size_t slot = lineTexts_.size() - shownCount_; slot < lineTexts_.size(); ++slot)
        texts.push_back(lineTexts_[slot]->GetText());
    return texts;
}

// Empty until the view has been built; the text includes the prompt.
std::string ConsoleOverlay::ShownInput() const { return inputText_ ? inputText_->GetText() : std::string(); }

}  // namespace engine
