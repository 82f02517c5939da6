// Console overlay: the automation console (console.h) inside the game's
// window. The back-quote key opens a translucent panel over the top third of
// the window with the last output lines and an input line with a caret;
// Enter runs the line through engine::Console and its output goes into the
// panel, Up and Down walk the history of entered lines, Left and Right move
// the caret, Escape or the back-quote key closes it.
//
// While open it captures the keyboard (Input::SetKeysCaptured): every key
// pressed into the panel, Escape included, is hidden from the game until it
// has been released, so typing "a" does not steer and Escape does not pause.
// It also asks the host for typed text (Input::SetTextInputWanted).
//
// The window does not stop for "frames N" or "seconds S": the host's loop
// goes on drawing, and the lines entered after them wait in a queue until
// that many frames (or that much real time) have passed; the panel says so
// with a line when they have. "key" commands press keys for the game at the
// next frame, even while the panel is open.
//
// It draws with a 2D camera of its own, on a layer of its own ("Console")
// that it keeps out of every other camera, at a depth above all of them, so
// the game's interface neither covers it nor mistakes it for its own 2D
// camera. run_window.cpp puts one on its own top-level object.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/console.h"
#include "platform/scripted_input.h"
#include "platform/input.h"

namespace engine {

class Camera;
class Font;
class SceneObject;
class Sprite;
class SpriteAtlas;
class TextMesh;

class ConsoleOverlay : public Component {
    ENGINE_CLASS(ConsoleOverlay)
public:
    static constexpr std::size_t kVisibleLines = 12;  // output lines on the panel
    static constexpr std::size_t kKeptLines = 200;    // output lines remembered
    static constexpr std::size_t kKeptHistory = 100;  // entered lines remembered
    static constexpr std::string_view kLayerName = "Console";

    enum class LineKind : std::uint8_t { Command, Output, Error, Note };
    struct Line {
        std::string text;
        LineKind kind = LineKind::Output;
    };

    // The press and click hooks come from the host (runFrames and runSeconds
    // are the overlay's own and are replaced).
    explicit ConsoleOverlay(Console::Hooks hooks = {});
    ~ConsoleOverlay() override;

    bool IsOpen() const { return open_; }
    void Open();
    void Close();

    // The line being edited and the caret in it (a byte offset).
    const std::string& InputLine() const { return input_; }
    std::size_t Caret() const { return caret_; }
    // Output kept, oldest first: echoed commands, their output, notes.
    const std::deque<Line>& Lines() const { return lines_; }
    // Entered lines, oldest first.
    const std::deque<std::string>& History() const { return history_; }
    // A "frames" or "seconds" wait is running; lines entered now are queued.
    bool Waiting() const { return wait_.active; }
    std::size_t QueuedLines() const { return pending_.size(); }

    // What the panel shows (once it has been opened): the texts of its
    // output lines top to bottom, and of its input line.
    std::vector<std::string> ShownLines() const;
    std::string ShownInput() const;
    Camera* GetCamera() const { return camera_; }

    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Wait {
        bool active = false;
        bool bySeconds = false;
        std::int64_t frames = 0;      // frames asked for
        std::int64_t framesDone = 0;  // frames run since
        double seconds = 0;           // real time asked for
        double started = 0;           // real time at the start
    };

    void HandleKeys(Input& input);
    bool Repeats(Input& input, Key key);
    void InsertTyped(std::string_view utf8);
    void DeleteBeforeCaret();
    void MoveCaret(int direction);
    void RecallHistory(int direction);
    void Submit();
    void RunPending();
    bool WaitOver() const;
    void FinishWait();
    void AddOutput();
    void AddLine(std::string text, LineKind kind);
    void TouchCaret();

    void BuildView();
    void ClaimLayerAndDepth(bool force);
    void Layout();
    void RefreshTexts();
    void PlaceInputAndCaret();

    Console::Hooks hooks_;
    std::ostringstream out_;
    std::unique_ptr<Console> console_;
    ScriptedInput programKeys_;  // the "key" command's presses

    bool open_ = false;
    std::string input_;
    std::size_t caret_ = 0;
    std::deque<std::string> history_;
    std::size_t historyIndex_ = 0;  // history_.size(): the line being edited
    std::string draft_;             // the edited line while walking the history
    std::deque<Line> lines_;
    std::deque<std::string> pending_;
    Wait wait_;
    Key repeatKey_ = Key::Unknown;
    double nextRepeat_ = 0;
    double caretTouched_ = 0;  // real time of the last edit, for the blink

    // The view, built on first opening.
    SceneObject* view_ = nullptr;
    Camera* camera_ = nullptr;
    Sprite* panel_ = nullptr;
    Sprite* separator_ = nullptr;
    Sprite* caretSprite_ = nullptr;
    std::vector<TextMesh*> lineTexts_;
    TextMesh* inputText_ = nullptr;
    TextMesh* statusText_ = nullptr;
    std::shared_ptr<Font> font_;
    std::shared_ptr<const SpriteAtlas> atlas_;
    int layer_ = -1;
    std::size_t componentCountSeen_ = 0;
    int laidOutWidth_ = 0, laidOutHeight_ = 0;
    float fontSize_ = 14, lineStep_ = 18, padding_ = 6;
    bool textsDirty_ = true;
    std::size_t shownCount_ = 0;  // output lines on the panel now
};

}  // namespace engine
