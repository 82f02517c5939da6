// The game in a private X server, with xdotool and xwd; see game_window.h.
#include "tests/e2e/game_window.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The game boots, opens its window and draws under a software renderer in
// about a second; these limits are for a machine busy with other tests.
constexpr Seconds kStartLimit(60);
// How long the destructor waits for the game to end by itself before it is killed.
constexpr Seconds kExitLimit(20);

// The pointers lead into the strings of args, so args must stay alive and unchanged until the exec
// call has taken them. The closing null pointer is how exec finds the end of the list.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Seconds can hold fractions while the clock counts whole ticks, so the conversion has to be
// spelled out.
Clock::time_point After(Seconds limit) { return Clock::now() + std::chrono::duration_cast<Clock::duration>(limit); }

// The result goes to poll as its time limit, where a negative number means waiting without end. A
// deadline already passed therefore gives 0, which makes poll look once and return.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits for a child to end until the deadline; its exit status, or nullopt.
std::optional<int> WaitForChild(pid_t pid, Clock::time_point deadline) {
    // waitpid has no time limit of its own, so the child is asked every 5 ms without blocking. The
    // deadline is checked after the question, so a child that has already ended is still collected
    // when the deadline has passed.
    while (true) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A signal is reported the way a shell does it: exit code 3 gives 3, an end by SIGKILL (9)
        // gives 137. The child is collected here, so its pid must not be waited for again.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 || Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// In a child just forked: it ends with the test, even when the test itself
// is killed (a ctest time limit), so no server or game is left behind.
void EndWithParent(pid_t parent) {
    // The death signal is requested first and the parent compared second. In the other order a
    // parent ending between the two steps would go unnoticed. The request survives the exec that
    // follows.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the test ended before the call
}

// Ends a child of this test that did not end by itself.
void EndChild(pid_t pid) {
    // For kill and waitpid, 0 and negative numbers mean groups of processes or all of them, so a
    // pid that was never set must not get that far.
    if (pid <= 0) return;
    if (WaitForChild(pid, After(Seconds(2)))) return;
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait without a limit ends, and it keeps the child from
    // staying behind as a zombie.
    waitpid(pid, nullptr, 0);
}

// The bytes are widened before the shift because a first byte of 128 or more would not fit a
// signed int when moved up by 24 bits.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Shift that brings a colour mask's lowest bit to bit 0.
int MaskShift(std::uint32_t mask) {
    // A mask of 0xFF0000 gives 16. A mask of 0 gives 0; without that test the loop would never
    // find a set bit.
    int shift = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// An XWD file: a big-endian header of 25 words, the window's name, the
// colour table, then the pixels. Only true-colour pictures of 24 or 32 bits
// a pixel (what Xvfb's 24-bit screen gives) are read.
std::optional<Picture> ParseXwd(const std::string& data) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    // 25 words of 4 bytes are 100 bytes, the least that the word reads below need.
    if (data.size() < 100) return std::nullopt;
    auto word = [&](int i) { return BigEndian32(bytes + 4 * i); };
    const std::uint32_t headerSize = word(0), version = word(1), format = word(2);
    const std::uint32_t width = word(4), height = word(5), byteOrder = word(7);
    const std::uint32_t bitsPerPixel = word(11), bytesPerLine = word(12);
    const std::uint32_t redMask = word(14), greenMask = word(15), blueMask = word(16), colours = word(19);
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return std::nullopt;
    // The header size already covers the window's name, and each colour table entry takes 12
    // bytes: a header of 107 bytes with 256 colours puts the first pixel at 107 + 3072 = 3179.
    const std::size_t start = headerSize + 12u * colours;
    // A capture cut off before the end of its last row is refused as a whole. The cast makes the
    // product size_t instead of 32 bits.
    if (data.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    const int pixelBytes = static_cast<int>(bitsPerPixel / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are stepped by the file's own row length, which may hold padding after the last
        // pixel; width times pixel size would then drift a little further off with each row.
        const std::uint8_t* row = bytes + start + static_cast<std::size_t>(y) * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * pixelBytes;
            // The pixel is put together as one number so that the masks can be applied to it. With
            // byte order 0, the bytes 33 22 11 00 (hex) become 0x00112233, and a red mask of
            // 0xFF0000 then takes out 0x11.
            std::uint32_t value = 0;
            for (int b = 0; b < pixelBytes; ++b) {
                // Byte order 0: least significant byte first.
                const int shift = byteOrder == 0 ? 8 * b : 8 * (pixelBytes - 1 - b);
                value |= std::uint32_t{p[b]} << shift;
            }
            // The output is packed, three bytes a pixel with no padding between rows, in the order
            // red, green, blue.
            std::uint8_t* out = &picture.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = static_cast<std::uint8_t>((value & redMask) >> MaskShift(redMask));
            out[1] = static_cast<std::uint8_t>((value & greenMask) >> MaskShift(greenMask));
            out[2] = static_cast<std::uint8_t>((value & blueMask) >> MaskShift(blueMask));
        }
    }
    return picture;
}

}  // namespace

// The game is looked for beside the running test program, so the folder the test is started from
// does not matter.
fs::path GameProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "nitrolanes"; }

TempFolder::TempFolder() {
    // mkdtemp writes the name it chose over the six X characters, so it needs a string it may
    // change, and the path is taken from that string afterwards.
    std::string pattern = (fs::temp_directory_path() / "nl-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error code keeps remove_all from throwing out of the destructor; files that cannot be
    // removed stay behind.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Starts Xvfb and lets it choose a free display number, which comes back through a pipe, so tests
// running side by side do not compete for one. The name is set only after the whole number has
// arrived; on the earlier returns it stays as it was.
PrivateDisplay::PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Taken before the fork, because the child compares it with its parent at that moment.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        EndWithParent(parent);
        close(fds[0]);
        // The write end stays open across the exec, and Xvfb is told its descriptor number.
        const std::string fd = std::to_string(fds[1]);
        // Quiet: Xvfb's notes about fonts and extensions are no test output.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        // Taller than an upright 720x1280 window, so the pointer reaches its
        // bottom row of buttons.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1360x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, an Xvfb that dies early ends the read below at once instead
    // of using up the 30 seconds.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = After(Seconds(30));
    // The number may come in pieces, and the newline marks its end: "1" followed by "2\n" is
    // display 12, not display 1.
    while (number.find('\n') == std::string::npos && poll(&p, 1, MillisecondsUntil(deadline)) > 0) {
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        EndChild(pid_);
        // The child has been collected, so the destructor must not signal this pid, which the
        // system may give to another process.
        pid_ = -1;
        return;
    }
    // "99\n" becomes ":99", the form DISPLAY takes.
    name_ = ":" + number.substr(0, number.find('\n'));
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ <= 0) return;
    // SIGTERM lets Xvfb remove its lock file and socket; EndChild turns to SIGKILL after two
    // seconds.
    kill(pid_, SIGTERM);
    EndChild(pid_);
}

// Runs one tool on the given display and returns what it printed and its exit status. Reading and
// waiting share one deadline. When the pipe or the fork fails, or the tool runs over the limit,
// the status keeps its initial value.
ToolResult RunTool(const std::string& display, const std::vector<std::string>& argsIn, Seconds limit) {
    ToolResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    // A copy, because exec takes pointers to characters that are not const.
    std::vector<std::string> args = argsIn;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        EndWithParent(parent);
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv = ArgvOf(args);
        execvp(argv[0], argv.data());
        // Reached only when exec failed; 127 is what a shell reports for a command it cannot find.
        // _exit leaves out the exit handlers and buffers inherited from the test.
        _exit(127);
    }
    // While the parent held a write end, the read below would not see the end of the output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return result;
    }
    const auto deadline = After(limit);
    pollfd p{fds[0], POLLIN, 0};
    // The output is drained before the wait for the exit. A 720x1280 picture is several megabytes,
    // far more than a pipe holds, so a tool whose output nobody reads would block and never end.
    while (poll(&p, 1, MillisecondsUntil(deadline)) > 0) {
        char buffer[65536];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (auto status = WaitForChild(pid, deadline)) {
        result.status = *status;
    } else {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return result;
}

double Picture::MeanLuminance() const {
    // An empty picture has no pixels to divide by.
    if (rgb.empty()) return 0;
    double sum = 0;
    // The weights add up to 1, so the mean stays between 0 (black) and 255 (white).
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) sum += 0.2126 * rgb[i] + 0.7152 * rgb[i + 1] + 0.0722 * rgb[i + 2];
    return sum / static_cast<double>(rgb.size() / 3);
}

std::size_t Picture::DistinctColours() const {
    // One flag for each colour at five bits a channel, 32768 in all. Dropping the low three bits
    // puts the levels 8 to 15 together, so slight shading does not count as a new colour. Pure
    // red, 255 0 0, has the key 31 << 10 = 31744.
    std::vector<bool> seen(1u << 15, false);
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const unsigned key = (unsigned{rgb[i]} >> 3) << 10 | (unsigned{rgb[i + 1]} >> 3) << 5 | (unsigned{rgb[i + 2]} >> 3);
        if (!seen[key]) {
            seen[key] = true;
            ++count;
        }
    }
    return count;
}

// Gives nullopt both when xwd fails and when its picture is of a kind ParseXwd does not read.
std::optional<Picture> CaptureWindow(const std::string& display, const std::string& windowId) {
    const ToolResult r = RunTool(display, {"xwd", "-silent", "-id", windowId});
    if (r.status != 0) return std::nullopt;
    return ParseXwd(r.out);
}

// Starts the game with its script on standard input and its answers on standard output, waits
// until it draws, then finds its window. An early return leaves windowId_ unset, and the
// destructor cleans up whatever was started by then.
GameWindow::GameWindow(const PrivateDisplay& display, const TempFolder& folder, Options options)
    : options_(std::move(options)), display_(display.Name()) {
    dataDir_ = folder.Path() / "data";
    picturesDir_ = folder.Path() / "pictures";
    errFile_ = folder.Path() / "stderr.txt";
    fs::create_directories(picturesDir_);
    if (!display.Started()) return;

    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<std::string> args = {GameProgram().string(),
                                     "--window-size",
                                     std::to_string(options_.width) + "x" + std::to_string(options_.height),
                                     "--data-dir",
                                     dataDir_.string(),
                                     "--script",
                                     "-"};
    // The test's own arguments come last, after the fixed ones.
    args.insert(args.end(), options_.extraArgs.begin(), options_.extraArgs.end());
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        EndWithParent(parent);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The error output goes to a file, so it cannot mix with the answers Run reads, and no
        // pipe has to be drained for it. Transcript reads it back.
        const int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        // The originals go once they are copied. If the game kept in[1], closing toGame_ would
        // never give it the end of its input.
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // Set in the child, so the test's own environment stays unchanged. The game then needs
        // neither a graphics card nor a sound device, and picturesDir_ is the folder Screenshot
        // watches.
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_PICTURES_DIR", picturesDir_.c_str(), 1);
        std::vector<char*> argv = ArgvOf(args);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    // The game then holds the one write end, so the end of its output shows that it has gone.
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
    // A game that has gone must not end the test with a broken pipe.
    signal(SIGPIPE, SIG_IGN);
    if (pid_ < 0) return;
    if (!Run("frames 2", kStartLimit)) return;  // booted and drawing
    FindWindow();
}

// Closing the script's pipe comes first, since it gives the game the end of its input; then it has
// kExitLimit to end. A stored exit status means the child was already collected, and its pid is
// left alone.
GameWindow::~GameWindow() {
    if (toGame_ >= 0) close(toGame_);
    if (pid_ > 0 && !exitStatus_) {
        if (!WaitForChild(pid_, After(kExitLimit))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (fromGame_ >= 0) close(fromGame_);
}

bool GameWindow::FindWindow() {
    // The window is mapped before its first frame is drawn; a few tries
    // cover a server that is slow to list it.
    const auto deadline = After(Seconds(20));
    while (Clock::now() < deadline) {
        const ToolResult r = RunTool(display_, {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_)});
        std::istringstream ids(r.out);
        std::string id;
        // The first id listed is taken. An empty answer fails the read and leads to another try.
        if (r.status == 0 && (ids >> id)) {
            // No window manager runs on the private server: focus the window
            // ourselves so that the keyboard's events go to it.
            if (RunTool(display_, {"xdotool", "windowfocus", "--sync", id}).status != 0) return false;
            // Stored only after the focus has worked, so a window that cannot receive keys is not
            // kept.
            windowId_ = id;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void GameWindow::Send(const std::string& lines) {
    if (toGame_ < 0) return;
    std::string text = lines;
    // Without the closing newline a command would run together with the next one, such as the echo
    // that Run sends after it.
    if (text.empty() || text.back() != '\n') text += '\n';
    std::size_t done = 0;
    // A pipe may accept part of the text, so the rest is sent again from where it stopped. A write
    // error is not reported here; Run notices it when its marker does not come back.
    while (done < text.size()) {
        const ssize_t n = write(toGame_, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Gives the next whole line and keeps the bytes after it in pending_ for the next call. Lines
// already there are returned even after the deadline. Each one, markers included, is also kept in
// printed_ for Transcript.
bool GameWindow::ReadLine(std::string& line, Clock::time_point deadline) {
    while (true) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            printed_.push_back(line);
            return true;
        }
        if (fromGame_ < 0) return false;
        pollfd p{fromGame_, POLLIN, 0};
        if (poll(&p, 1, MillisecondsUntil(deadline)) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(fromGame_, buffer, sizeof buffer);
        if (n <= 0) return false;  // the game closed its output: it has ended
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

// Sends the commands followed by an echo of a numbered marker, and collects lines until the marker
// returns, which shows that the commands before it are done. The number keeps calls apart: if call
// 7 runs out of time, its late "@@done 7" does not end call 8 but lands among that call's lines.
std::optional<std::vector<std::string>> GameWindow::Run(const std::string& lines, Seconds limit) {
    const std::string marker = "@@done " + std::to_string(++markers_);
    Send(lines);
    Send("echo " + marker);
    const auto deadline = After(limit);
    std::vector<std::string> got;
    std::string line;
    while (ReadLine(line, deadline)) {
        if (line == marker) return got;
        got.push_back(line);
    }
    return std::nullopt;
}

// The answer is picked out by its start, so other lines printed meanwhile are passed over:
// "X.coins = 4253" gives "4253".
std::optional<std::string> GameWindow::Print(const std::string& what) {
    auto lines = Run("print " + what);
    const std::string prefix = what + " = ";
    if (!lines) return std::nullopt;
    for (const std::string& l : *lines)
        if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
    return std::nullopt;
}

// The value is asked for as an integer and returned as text, so tests compare it with strings such
// as "125".
std::optional<std::string> GameWindow::Pref(const std::string& key) {
    auto lines = Run("pref int " + key);
    const std::string prefix = key + " = ";
    if (!lines) return std::nullopt;
    for (const std::string& l : *lines)
        if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
    return std::nullopt;
}

bool GameWindow::WaitFor(const std::string& field, const std::string& value, double seconds) {
    std::ostringstream line;
    line << "wait " << field << ' ' << value << ' ' << seconds;
    // The game does the waiting, with its own limit. The read lasts 30 seconds longer, so that the
    // game's answer, an error included, can still arrive: a wait of 5 seconds is read for up to
    // 35.
    auto lines = Run(line.str(), Seconds(seconds + 30));
    if (!lines) return false;
    for (const std::string& l : *lines)
        if (l.rfind("error:", 0) == 0) return false;
    return true;
}

std::optional<std::pair<int, int>> GameWindow::Locate(const std::string& object) {
    auto lines = Run("locate " + object);
    if (!lines) return std::nullopt;
    const std::string prefix = object + " at ";
    for (const std::string& l : *lines) {
        if (l.rfind(prefix, 0) != 0) continue;
        std::istringstream numbers(l.substr(prefix.size()));
        int x = 0, y = 0;
        if (!(numbers >> x >> y)) return std::nullopt;
        // The game counts from the lower left, X from the top left.
        const auto size = WindowSize();
        // In a window 1280 high, a y of 200 from the bottom becomes 1080 from the top. The real
        // height is preferred to the requested one, which serves when the size cannot be read.
        return std::make_pair(x, (size ? size->second : options_.height) - y);
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> GameWindow::WindowSize() const {
    const ToolResult r = RunTool(display_, {"xdotool", "getwindowgeometry", "--shell", windowId_});
    // -1 stands for a line not seen, so an answer lacking either size gives nullopt.
    int width = -1, height = -1;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
    }
    if (r.status != 0 || width < 0 || height < 0) return std::nullopt;
    return std::make_pair(width, height);
}

// The key goes to whichever window has the focus, which FindWindow set. True means that xdotool
// succeeded, not that the game reacted.
bool GameWindow::Key(const std::string& keys) {
    // A short hold, as a finger gives, so the game sees the press in a frame of its own.
    return RunTool(display_, {"xdotool", "key", "--delay", "60", keys}).status == 0;
}

bool GameWindow::Type(const std::string& text) {
    return RunTool(display_, {"xdotool", "type", "--delay", "30", text}).status == 0;
}

// The key stays down until KeyUp is called with the same name.
bool GameWindow::KeyDown(const std::string& key) { return RunTool(display_, {"xdotool", "keydown", key}).status == 0; }

bool GameWindow::KeyUp(const std::string& key) { return RunTool(display_, {"xdotool", "keyup", key}).status == 0; }

// The position counts from the window's top left corner, as Locate returns it.
bool GameWindow::Click(int x, int y) {
    // No --sync: it waits for the pointer to move, which never comes when it
    // is there already; the server handles the move before the click anyway.
    return RunTool(display_, {"xdotool", "mousemove", "--window", windowId_, std::to_string(x), std::to_string(y),
                              "click", "1"})
               .status == 0;
}

// The place is read before the click, so an object still sliding may have moved on; let the page
// come to rest first.
bool GameWindow::ClickObject(const std::string& object) {
    const auto at = Locate(object);
    return at && Click(at->first, at->second);
}

std::optional<fs::path> GameWindow::Screenshot(Seconds limit) {
    auto files = [this] {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(picturesDir_, ec))
            if (entry.is_regular_file()) found.push_back(entry.path());
        return found;
    };
    // Listed before the key press, so that pictures from earlier calls are not taken for the new
    // one.
    const std::vector<fs::path> before = files();
    if (!Key("F12")) return std::nullopt;
    const auto deadline = After(limit);
    while (Clock::now() < deadline) {
        for (const fs::path& file : files()) {
            if (std::find(before.begin(), before.end(), file) != before.end()) continue;
            // Whole once its last chunk, IEND, is in.
            std::ifstream png(file, std::ios::binary | std::ios::ate);
            // The file is opened at its end, so this position is its size, or -1 when it could not
            // be opened.
            const auto size = static_cast<long long>(png.tellg());
            std::string tail(8, '\0');
            // A PNG ends with the chunk's type and a four-byte checksum, so the last eight bytes
            // of a finished file start with IEND. A file still being written fails this and is
            // looked at again 20 ms later.
            if (size >= 8 && png.seekg(size - 8) && png.read(tail.data(), 8) && tail.compare(0, 4, "IEND") == 0)
                return file;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::string GameWindow::Transcript() const {
    std::string text = "--- the game printed:\n";
    for (const std::string& l : printed_) text += l + "\n";
    std::ifstream err(errFile_);
    std::stringstream errors;
    errors << err.rdbuf();
    // The error output's end says most about a failure.
    std::string tail = errors.str();
    if (tail.size() > 4000) tail = "...\n" + tail.substr(tail.size() - 4000);
    return text + "--- its error output:\n" + tail;
}

std::optional<int> GameWindow::WaitForExit(Seconds limit) {
    // A child can be collected once, so its status is kept for later calls and for the destructor.
    // Running out of time stores nothing, and the call may be repeated.
    if (exitStatus_) return exitStatus_;
    if (pid_ <= 0) return std::nullopt;
    exitStatus_ = WaitForChild(pid_, After(limit));
    return exitStatus_;
}

}  // namespace e2e
