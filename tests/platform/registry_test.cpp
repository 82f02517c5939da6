// Class descriptions: operations called by name with text arguments, fields
// read for inspection, and lookups through base classes.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/scene.h"

namespace {

// The values leave gaps, so reading a field of this type shows whether the stored number or the
// position in the list is returned: RACE reads as "3", not "1".
enum class Mode { ENDLESS = 1, RACE = 3 };

// The base class half of the lookups: Show and shown are described here alone, yet the tests reach
// them through a Dashboard.
class Panel : public engine::Component {
    ENGINE_CLASS(Panel)
public:
    int shown = 0;
    void Show() { ++shown; }
};

class Dashboard : public Panel {
    ENGINE_CLASS(Dashboard)
public:
    float timeLeft = 35.0f;
    bool over = false;
    Mode mode = Mode::RACE;
    int lane = 2;
    std::string label = "GO";
    void SetLane(int l) { lane = l; }
    void Configure(float t, bool o) {
        timeLeft = t;
        over = o;
    }
};

}  // namespace

// The description is built on the first call and kept in a function-local static, so the returned
// reference stays valid for later calls.
const engine::ClassInfo& Panel::StaticClass() {
    static const auto info = engine::DescribeClass<Panel, engine::Component>(
        "Panel", [](auto& c) { c.Operation("Show", &Panel::Show).Field("shown", &Panel::shown); });
    return info;
}

// Naming Panel as the base is what lets a search that starts here go on to Show and shown. The
// member lane has no field of its own and is seen through twiceLane, which is computed on reading.
const engine::ClassInfo& Dashboard::StaticClass() {
    static const auto info = engine::DescribeClass<Dashboard, Panel>("Dashboard", [](auto& c) {
        c.Operation("SetLane", &Dashboard::SetLane)
            .Operation("Configure", &Dashboard::Configure)
            .Field("timeLeft", &Dashboard::timeLeft)
            .Field("over", &Dashboard::over)
            .Field("mode", &Dashboard::mode)
            .Field("label", &Dashboard::label)
            .Field("twiceLane", std::function<engine::FieldValue(const Dashboard&)>(
                                    [](const Dashboard& d) { return static_cast<std::int64_t>(d.lane * 2); }));
    });
    return info;
}

namespace {

std::string Read(const engine::Component& c, const char* field) {
    const auto* getter = c.Class().FindField(field);
    return getter ? engine::FormatFieldValue((*getter)(c)) : "<none>";
}

TEST(Registry, OperationsParseTheirArgumentsAndRefuseBadOnes) {
    engine::Scene scene;
    auto* d = scene.CreateObject("hud")->AddComponent<Dashboard>();
    const auto& info = d->Class();
    struct Case {
        const char* op;
        std::vector<std::string> args;
        bool ok;
    };
    // The rows run in order on one object. The refused SetLane calls come after the accepted "4",
    // so lane ending at 4 also shows that a refused call changes nothing.
    const Case cases[] = {
        {"SetLane", {"4"}, true},    {"SetLane", {"x"}, false},      {"SetLane", {}, false},
        {"SetLane", {"4.5"}, false}, {"Configure", {"12.5", "true"}, true},
        {"Configure", {"12.5", "yes"}, false},
        {"Show", {}, true},  // found on the base class
    };
    for (const Case& c : cases) {
        const auto* op = info.FindOperation(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        EXPECT_EQ((*op)(*d, c.args), c.ok) << c.op;
    }
    EXPECT_EQ(info.FindOperation("Missing"), nullptr);
    EXPECT_EQ(d->lane, 4);
    EXPECT_FLOAT_EQ(d->timeLeft, 12.5f);
    EXPECT_TRUE(d->over);
    EXPECT_EQ(d->shown, 1);
}

TEST(Registry, FieldsReadAsPlainText) {
    engine::Scene scene;
    auto* d = scene.CreateObject("hud")->AddComponent<Dashboard>();
    // 0.1f is not exactly a tenth. The text must be the short form, not the longer digits of the
    // stored value.
    d->timeLeft = 0.1f;
    EXPECT_EQ(Read(*d, "timeLeft"), "0.1");
    d->timeLeft = 35;
    EXPECT_EQ(Read(*d, "timeLeft"), "35");
    // Small values are written out in full, without an exponent.
    d->timeLeft = 1e-7f;
    EXPECT_EQ(Read(*d, "timeLeft"), "0.0000001");
    EXPECT_EQ(Read(*d, "over"), "false");
    EXPECT_EQ(Read(*d, "mode"), "3");
    EXPECT_EQ(Read(*d, "label"), "GO");
    EXPECT_EQ(Read(*d, "twiceLane"), "4");
    EXPECT_EQ(Read(*d, "shown"), "0");
    EXPECT_EQ(Read(*d, "nope"), "<none>");
}

TEST(Registry, SceneFindsTheFirstLiveComponentOfAClassByName) {
    engine::Scene scene;
    auto* inactive = scene.CreateObject("a");
    auto* first = inactive->AddComponent<Dashboard>();
    inactive->SetActive(false);
    auto* active = scene.CreateObject("b")->AddComponent<Dashboard>();
    EXPECT_EQ(scene.FindComponentOfClass("Dashboard"), active);
    EXPECT_EQ(scene.FindComponentOfClass("Panel"), active) << "subclasses count";
    EXPECT_EQ(scene.FindComponentOfClass("Game"), nullptr);
    // With no active Dashboard left, the search falls back to an inactive one, and the one created
    // earlier wins.
    active->Object().SetActive(false);
    EXPECT_EQ(scene.FindComponentOfClass("Dashboard"), first);
}

}  // namespace
