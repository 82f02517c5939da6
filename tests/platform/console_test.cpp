// Automation console: each command as a script writes it, and the error line
// for each unknown name.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/console.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene.h"

namespace {

class Gauge : public engine::Component {
    ENGINE_CLASS(Gauge)
public:
    float timeLeft = 35;
    bool gameOver = false;
    int presses = 0;
    void TurnRightClicked() { ++presses; }
    void OnFrame() override {
        if (GetScene().GetInput().GetKeyDown(engine::Key::Right)) ++presses;
        timeLeft -= GetScene().GetTime().DeltaTime();
    }
};

}  // namespace

const engine::ClassInfo& Gauge::StaticClass() {
    static const auto info = engine::DescribeClass<Gauge, engine::Component>("Game", [](auto& c) {
        c.Operation("TurnRightClicked", &Gauge::TurnRightClicked)
            .Field("timeLeft", &Gauge::timeLeft)
            .Field("gameOver", &Gauge::gameOver)
            .Field("presses", &Gauge::presses);
    });
    return info;
}

namespace {

struct ConsoleFixture : ::testing::Test {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    Gauge* gauge = scene.CreateObject("game")->AddComponent<Gauge>();
    std::ostringstream out;
    std::string pressed;
    engine::Console console{scene, &driver.Input(), out,
                            engine::Console::Hooks{[this](std::int64_t n) { driver.RunFrames(n); }, 1.0 / 60,
                                                   [this](std::string_view name) {
                                                       pressed = std::string(name);
                                                       return name == "TurnRight";
                                                   },
                                                   {}}};
    int Run(const std::string& script) {
        std::istringstream in(script);
        return console.Run(in);
    }
};

TEST_F(ConsoleFixture, RunsAScript) {
    int errors = Run(
        "# a comment\n"
        "frames 30\n"
        "seconds 0.5   # half a second more\n"
        "call Game.TurnRightClicked\n"
        "key tap Right\n"
        "frames 1\n"
        "print Game.presses\n"
        "print Game.gameOver\n"
        "pref set int coins 120\n"
        "pref int coins\n"
        "pref float league_time_1\n"
        "press TurnRight\n"
        "echo done \"with blanks\"\n"
        "quit 3\n"
        "print Game.timeLeft\n");
    EXPECT_EQ(errors, 0) << out.str();
    EXPECT_EQ(scene.GetTime().FrameCount(), 61u);
    EXPECT_EQ(out.str(),
              "Game.presses = 2\n"
              "Game.gameOver = false\n"
              "coins = 120\n"
              "league_time_1 = 0\n"
              "done with blanks\n");
    EXPECT_TRUE(console.QuitRequested());
    EXPECT_EQ(console.QuitStatus(), 3);
    EXPECT_EQ(pressed, "TurnRight");
}

TEST_F(ConsoleFixture, UnknownNamesPrintOneErrorLineAndGoOn) {
    const char* bad[] = {
        "call Nope.Thing",          "call Game.Nope",      "call Game.TurnRightClicked extra",
        "print Game.nope",          "print Nope.field",    "print nodot",
        "frames many",              "seconds -1",          "key down Nope",
        "key press Left",           "pref bool coins",     "pref set int coins x",
        "press Nothing",            "click 1 2",           "launch rockets",
        "expect Game.gameOver true",
    };
    for (const char* line : bad) {
        out.str("");
        EXPECT_FALSE(console.Execute(line)) << line;
        const std::string text = out.str();
        EXPECT_EQ(text.rfind("error: ", 0), 0u) << line << " -> " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << line;
    }
    EXPECT_TRUE(console.Execute("print Game.timeLeft"));
    EXPECT_TRUE(console.Execute("expect Game.gameOver false"));
}

}  // namespace
