// Car meshes from a shape: the body is lofted through a row of cross
// sections from the tail to the nose (each a rounded side that narrows into
// the cabin and the roof), and every face of the loft goes to the paint or
// the windows by where it is: the roof and the pillars behind the rear
// side windows are paint, the windscreen, rear window and side windows are
// glass. Bumpers, skirts, wheel arches, exhausts, a diffuser and the
// spoiler's stands are the dark trim; the lamps are one unlit mesh.
#include "content/car_models.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/car_wheels.h"
#include "content/low_poly.h"
#include "content/roadside_shapes.h"

namespace car_models {

namespace {

using car_shapes::Body;
using car_shapes::CarShape;
using car_shapes::Exhaust;
using car_shapes::HeadLamps;
using car_shapes::Spoiler;
using car_shapes::TailLamps;
using engine::Color;
using engine::Vec2;
using engine::Vec3;
using lowpoly::MeshBuilder;

// ---- Colours baked into the vertices ----
// The trim material is white on traffic and the second paint colour on the
// player's car, so these read as dark plastic, rubber and metal on either.
constexpr Color kTrimDark = Color(0.15f, 0.15f, 0.17f);
constexpr Color kArch = Color(0.05f, 0.05f, 0.06f);
constexpr Color kExhaustMetal = Color(0.72f, 0.72f, 0.75f);
constexpr Color kExhaustInside = Color(0.04f, 0.04f, 0.04f);
constexpr Color kAccent = Color(0.95f, 0.95f, 0.95f);  // stripes: the trim colour itself
constexpr Color kCargoBox = Color(0.92f, 0.92f, 0.9f);
// Lamps are unlit: the vertex colour is what shows.
constexpr Color kTailRunning = Color(0.78f, 0.07f, 0.06f);
constexpr Color kHeadlight = Color(1.0f, 0.97f, 0.86f);
// The halos of the lamps where the light is low: a soft red around the tail
// lamps, a faint warm white around each headlamp.
constexpr Color kTailGlow = Color(1.0f, 0.14f, 0.08f, 0.9f);
constexpr Color kHeadGlow = Color(1.0f, 0.9f, 0.7f, 0.55f);
constexpr float kHeadGlowSize = 1.1f;
constexpr Color kSignalOff = Color(0.55f, 0.3f, 0.06f);
constexpr Color kPlate = Color(0.88f, 0.88f, 0.82f);
constexpr Color kLampHousing = Color(0.08f, 0.08f, 0.09f);

// One cross section of the loft: half-width, bottom, the belt line (top of
// the lower body) and the top (the roof over the cabin, else the belt).
struct Station {
    float z, halfWidth, bottom, belt, topHalfWidth, top;
    // Only rounds an end of the body off: a car far down the road goes
    // without it.
    bool rounding = false;
};
enum class Part { Body, Glass };
// What the faces between one station and the next are made of.
struct Span {
    Part cabinSides = Part::Body;
    Part top = Part::Body;
};

// How much a mesh carries: the full car, the far one that stands in for it
// down the road (a coarser shell, no small parts, the wheels built in), or
// the distant one further still (the shell without its rounded ends, the
// wheels as plain blocks).
enum class Detail { Full, Far, Distant };

constexpr int kRingPoints = 12;
using Ring = std::array<Vec3, kRingPoints>;
// The far ring squares the bottom edge and flattens the roof's crown.
constexpr int kFarRingPoints = 9;
using FarRing = std::array<Vec3, kFarRingPoints>;

// The section as a ring: from the bottom centre up the right side to the
// top centre and down the left side.
Ring RingOf(const Station& s) {
    const float h = std::max(s.belt - s.bottom, 0.05f);
    const float crown = s.top > s.belt + 0.05f ? 0.025f : 0.035f;
    const Vec2 right[7] = {
        {0, s.bottom},
        {s.halfWidth * 0.93f, s.bottom},
        {s.halfWidth, s.bottom + 0.35f * h},
        {s.halfWidth * 0.985f, s.belt - std::min(0.06f, 0.3f * h)},
        {s.halfWidth * 0.9f, s.belt},
        {s.topHalfWidth, s.top},
        {0, s.top + crown},
    };
    Ring ring;
    for (int i = 0; i < 7; ++i) ring[i] = {right[i].x, right[i].y, s.z};
    for (int i = 1; i < 6; ++i) ring[6 + i] = {-right[6 - i].x, right[6 - i].y, s.z};
    return ring;
}

FarRing FarRingOf(const Station& s) {
    const Ring full = RingOf(s);
    // Bottom centre, bottom corner, the side's top, the belt, the top's edge.
    const Vec3 right[5] = {full[0], {s.halfWidth, full[1].y, s.z}, full[3], full[4], full[5]};
    FarRing ring;
    for (int i = 0; i < 5; ++i) ring[i] = right[i];
    for (int i = 1; i < 5; ++i) ring[4 + i] = {-right[5 - i].x, right[5 - i].y, s.z};
    return ring;
}

// The distant ring keeps the far ring's corners but not its belt line: the
// side runs straight up into the top's edge.
constexpr int kDistantRingPoints = 7;
using DistantRing = std::array<Vec3, kDistantRingPoints>;

DistantRing DistantRingOf(const Station& s) {
    const FarRing far = FarRingOf(s);
    return {far[0], far[1], far[2], far[4], far[5], far[7], far[8]};
}

// Which part a band of the ring (from point k to k + 1) belongs to.
enum class Band { Under, LowerSide, CabinSide, Top };
Band BandOf(int k) {
    switch (k) {
        case 0: case 11: return Band::Under;
        case 4: case 7: return Band::CabinSide;
        case 5: case 6: return Band::Top;
        default: return Band::LowerSide;
    }
}
Band FarBandOf(int k) {
    switch (k) {
        case 0: case 8: return Band::Under;
        case 3: case 5: return Band::CabinSide;
        case 4: return Band::Top;
        default: return Band::LowerSide;
    }
}

Band DistantBandOf(int k) {
    switch (k) {
        case 0: case 6: return Band::Under;
        case 2: case 4: return Band::CabinSide;
        case 3: return Band::Top;
        default: return Band::LowerSide;
    }
}

template <typename RingT>
void LoftRings(const std::vector<Station>& stations, const std::vector<Span>& spans, RingT (*ringOf)(const Station&),
               Band (*bandOf)(int), MeshBuilder& body, MeshBuilder& glass) {
    const int points = static_cast<int>(std::tuple_size_v<RingT>);
    std::vector<RingT> rings;
    for (const Station& s : stations) rings.push_back(ringOf(s));
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const RingT& a = rings[i];
        const RingT& b = rings[i + 1];
        const Vec3 inside{0, (stations[i].bottom + stations[i].belt) / 2, (stations[i].z + stations[i + 1].z) / 2};
        for (int k = 0; k < points; ++k) {
            const Band band = bandOf(k);
            if (band == Band::Under) continue;  // never seen
            const int k1 = (k + 1) % points;
            const Vec3 quad[4] = {a[k], a[k1], b[k1], b[k]};
            Part part = Part::Body;
            if (band == Band::CabinSide) part = spans[i].cabinSides;
            if (band == Band::Top) part = spans[i].top;
            (part == Part::Glass ? glass : body).AddFacet(quad, inside);
        }
    }
    // The tail and the nose are flat caps.
    for (std::size_t end : {std::size_t{0}, rings.size() - 1}) {
        const Station& s = stations[end];
        const Vec3 inside{0, (s.bottom + s.belt) / 2, end == 0 ? s.z + 1 : s.z - 1};
        body.AddFacet(rings[end], inside);
    }
}

void Loft(const std::vector<Station>& stations, const std::vector<Span>& spans, Detail detail, MeshBuilder& body,
          MeshBuilder& glass) {
    if (detail == Detail::Full) {
        LoftRings(stations, spans, &RingOf, &BandOf, body, glass);
    } else if (detail == Detail::Far) {
        LoftRings(stations, spans, &FarRingOf, &FarBandOf, body, glass);
    } else {
        // Without the stations that only round the ends off; the span up to
        // a dropped station runs on to the next one.
        std::vector<Station> kept;
        std::vector<Span> keptSpans;
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (stations[i].rounding && i > 0 && i + 1 < stations.size()) continue;
            kept.push_back(stations[i]);
            if (i < spans.size()) keptSpans.push_back(spans[i]);
        }
        LoftRings(kept, keptSpans, &DistantRingOf, &DistantBandOf, body, glass);
    }
}

// Where the belt line runs at z, along the car's stations.
float BeltAt(const std::vector<Station>& stations, float z) {
    if (z <= stations.front().z) return stations.front().belt;
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const Station& a = stations[i];
        const Station& b = stations[i + 1];
        if (z <= b.z) return engine::Lerp(a.belt, b.belt, (z - a.z) / std::max(b.z - a.z, 1e-4f));
    }
    return stations.back().belt;
}

// The height of the top surface at x across and z along (the crown falls
// off toward the sides).
float TopAt(const std::vector<Station>& stations, float x, float z) {
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const Station& a = stations[i];
        const Station& b = stations[i + 1];
        if (z > b.z && i + 2 < stations.size()) continue;
        const float t = engine::Clamp01((z - a.z) / std::max(b.z - a.z, 1e-4f));
        auto at = [x](const Station& s) {
            const float crown = s.top > s.belt + 0.05f ? 0.025f : 0.035f;
            return s.top + crown * (1 - std::min(std::abs(x) / std::max(s.topHalfWidth, 0.1f), 1.0f));
        };
        return engine::Lerp(at(a), at(b), t);
    }
    return stations.back().top;
}

// A flat rectangle facing along `normal` (one of the axes), centred at c,
// `w` wide and `h` high in the face's plane.
void AddPanel(MeshBuilder& b, Vec3 c, Vec3 normal, float w, float h, Color color) {
    Vec3 u, v{0, 1, 0};
    if (std::abs(normal.x) > 0.5f) u = {0, 0, 1};
    else if (std::abs(normal.z) > 0.5f) u = {1, 0, 0};
    else {
        u = {1, 0, 0};
        v = {0, 0, 1};
    }
    const Vec3 corners[4] = {c - u * (w / 2) - v * (h / 2), c + u * (w / 2) - v * (h / 2),
                             c + u * (w / 2) + v * (h / 2), c - u * (w / 2) + v * (h / 2)};
    b.AddPolygon(corners, normal, color);
}

// A lamp of `radius` as a flat hexagon facing along z (dir -1 back, +1 front).
void AddRoundLamp(MeshBuilder& b, Vec2 c, float radius, float z, float dir, Color color) {
    Vec3 corners[6];
    for (int i = 0; i < 6; ++i) {
        const float a = (i + 0.5f) * engine::kPi / 3;
        corners[i] = {c.x + radius * std::cos(a), c.y + radius * std::sin(a), z};
    }
    b.AddPolygon(corners, {0, 0, dir}, color);
}

// ---- Stations of each kind of body ----

std::vector<Station> CarStations(const CarShape& s, std::vector<Span>& spans) {
    const float l2 = s.length / 2, hw = s.width / 2;
    const float cabinBelt = engine::Lerp(s.deckY, s.hoodY, 0.5f);
    auto cabinBeltAt = [&](float z) {
        return engine::Lerp(s.deckY, s.hoodY, (z - s.rearGlassZ) / std::max(s.windscreenZ - s.rearGlassZ, 0.1f));
    };
    (void)cabinBelt;
    std::vector<Station> st;
    const float roofHw = hw * s.roofTaper;
    st.push_back({-l2, hw * s.tailTaper, s.sill + 0.06f, s.tailY, hw * s.tailTaper * 0.9f, s.tailY});
    spans.push_back({});
    const float tailEdge = -l2 + 0.2f;
    if (tailEdge < s.rearGlassZ - 0.05f) {
        const float belt = engine::Lerp(s.tailY, s.deckY, 0.75f);
        const float w = hw * (0.6f + 0.4f * s.tailTaper) * 1.02f;
        st.push_back({tailEdge, std::min(w, hw), s.sill, belt, std::min(w, hw) * 0.9f, belt, true});
        spans.push_back({});
    }
    st.push_back({s.rearGlassZ, hw, s.sill, s.deckY, hw * 0.9f, s.deckY});
    spans.push_back({Part::Body, Part::Glass});  // C pillars and the rear window
    st.push_back({s.roofBackZ, hw, s.sill, cabinBeltAt(s.roofBackZ), roofHw, s.roofY});
    spans.push_back({Part::Glass, Part::Body});  // side windows under the roof
    st.push_back({s.roofFrontZ, hw, s.sill, cabinBeltAt(s.roofFrontZ), roofHw, s.roofY});
    spans.push_back({Part::Glass, Part::Glass});  // the windscreen
    st.push_back({s.windscreenZ, hw, s.sill, s.hoodY, hw * 0.9f, s.hoodY});
    spans.push_back({});
    const float noseBelt = engine::Lerp(s.noseY, s.hoodY, 0.6f);
    st.push_back({l2 - 0.3f, hw * (0.7f + 0.3f * s.noseTaper), s.sill, noseBelt,
                  hw * (0.7f + 0.3f * s.noseTaper) * 0.9f, noseBelt, true});
    spans.push_back({});
    st.push_back({l2, hw * s.noseTaper, s.sill + 0.08f, s.noseY, hw * s.noseTaper * 0.9f, s.noseY});
    return st;
}

// A van, or the cab of a truck or pickup: the roof runs from `backZ` to the
// windscreen; side windows in the cab's last `cabWindow` units.
std::vector<Station> CabStations(const CarShape& s, float backZ, float backBottom, float cabWindow,
                                 std::vector<Span>& spans) {
    const float l2 = s.length / 2, hw = s.width / 2;
    const float belt = s.hoodY + 0.08f;
    const float roofHw = hw * s.roofTaper;
    std::vector<Station> st;
    st.push_back({backZ, hw, backBottom, belt, roofHw, s.roofY});
    const float windowZ = std::max(backZ + 0.05f, s.roofFrontZ - cabWindow);
    if (windowZ > backZ + 0.05f) {
        spans.push_back({});
        st.push_back({windowZ, hw, s.sill, belt, roofHw, s.roofY});
    }
    spans.push_back({Part::Glass, Part::Body});
    st.push_back({s.roofFrontZ, hw, s.sill, belt, roofHw, s.roofY});
    spans.push_back({Part::Glass, Part::Glass});
    st.push_back({s.windscreenZ, hw, s.sill, s.hoodY, hw * 0.9f, s.hoodY});
    spans.push_back({});
    const float noseZ = std::max(s.windscreenZ + 0.05f, l2 - 0.25f);
    if (noseZ < l2 - 0.05f) {
        const float noseBelt = engine::Lerp(s.noseY, s.hoodY, 0.6f);
        st.push_back({noseZ, hw * (0.8f + 0.2f * s.noseTaper), s.sill, noseBelt,
                      hw * (0.8f + 0.2f * s.noseTaper) * 0.9f, noseBelt, true});
        spans.push_back({});
    }
    st.push_back({l2, hw * s.noseTaper, s.sill + 0.06f, s.noseY, hw * s.noseTaper * 0.9f, s.noseY});
    return st;
}

// ---- Lamps ----

struct LampRect {
    float x, y, w, h;
    bool round = false;
};

// Tail lamps of the right side (the left mirrors them) and the indicator.
void TailLampsOf(TailLamps style, float tw, float y, std::vector<LampRect>& tail, LampRect& signal) {
    switch (style) {
        case TailLamps::Pair:
            tail.push_back({tw - 0.2f, y, 0.3f, 0.14f});
            signal = {tw - 0.42f, y, 0.12f, 0.12f};
            break;
        case TailLamps::Bar:
            tail.push_back({tw - 0.2f, y, 0.32f, 0.1f});
            tail.push_back({(tw - 0.36f) / 2, y + 0.01f, tw - 0.37f, 0.035f});
            signal = {tw - 0.2f, y - 0.085f, 0.3f, 0.04f};
            break;
        case TailLamps::Round:
            tail.push_back({tw - 0.16f, y, 0.075f, 0.075f, true});
            tail.push_back({tw - 0.38f, y, 0.075f, 0.075f, true});
            signal = {tw - 0.58f, y, 0.09f, 0.08f};
            break;
        case TailLamps::Slim:
            tail.push_back({tw - 0.27f, y + 0.03f, 0.44f, 0.05f});
            tail.push_back({tw - 0.07f, y - 0.02f, 0.06f, 0.14f});
            signal = {tw - 0.29f, y - 0.03f, 0.32f, 0.03f};
            break;
    }
}

void HeadLampsOf(HeadLamps style, float nw, float y, std::vector<LampRect>& head, LampRect& signal) {
    switch (style) {
        case HeadLamps::Square:
            head.push_back({nw - 0.22f, y, 0.3f, 0.12f});
            signal = {nw - 0.04f, y, 0.06f, 0.1f};
            break;
        case HeadLamps::Slim:
            head.push_back({nw - 0.24f, y + 0.02f, 0.38f, 0.05f});
            signal = {nw - 0.26f, y - 0.035f, 0.3f, 0.025f};
            break;
        case HeadLamps::Round:
            head.push_back({nw - 0.19f, y, 0.08f, 0.08f, true});
            signal = {nw - 0.04f, y - 0.05f, 0.05f, 0.05f};
            break;
    }
}

void AddLampRect(MeshBuilder& b, const LampRect& r, float side, float z, float dir, float grow, Color color) {
    if (r.round) {
        AddRoundLamp(b, {side * r.x, r.y}, r.w + grow, z, dir, color);
        return;
    }
    AddPanel(b, {side * r.x, r.y, z}, {0, 0, dir}, r.w + 2 * grow, r.h + 2 * grow, color);
}

// ---- The steps of a car ----

// The meshes a car is built into, filled by the steps below.
struct Builders {
    MeshBuilder body, glass, trim, lamps, brake, signalLeft, signalRight;
    std::vector<roadside::GlowSpot> glows;  // the lamps' halos
};

// The lofted shell's cross sections and the measures the later steps take
// from it.
struct Shell {
    std::vector<Station> stations;
    std::vector<Span> spans;
    float tailHw = 0, tailTop = 0, lampY = 0;  // the tail's half-width and top, the tail lamps' height
    float tailZ = 0, noseZ = 0, noseHw = 0;
};

// The stations of the shape's kind of body, and where its tail and lamps are.
Shell ShellOf(const CarShape& s) {
    const float l2 = s.length / 2, hw = s.width / 2;
    Shell shell;
    shell.tailHw = hw;
    shell.tailTop = s.tailY;
    shell.lampY = s.tailY - 0.12f;
    std::vector<Station>& stations = shell.stations;
    std::vector<Span>& spans = shell.spans;
    switch (s.body) {
        case Body::Car:
            stations = CarStations(s, spans);
            shell.tailHw = hw * s.tailTaper;
            break;
        case Body::Van:
            stations = CabStations(s, -l2, s.sill + 0.05f, 0.9f, spans);
            shell.tailTop = s.roofY;
            shell.lampY = s.sill + 0.55f;
            break;
        case Body::BoxTruck:
            stations = CabStations(s, s.cargoFrontZ + 0.05f, s.sill, 0.8f, spans);
            shell.lampY = s.sill + 0.05f;
            break;
        case Body::Pickup: {
            // The bed: sides up to cargoY, then the cab's back wall.
            const float bedHw = hw * s.tailTaper;
            stations.push_back({-l2, bedHw, s.sill + 0.05f, s.cargoY, bedHw * 0.9f, s.cargoY});
            spans.push_back({});
            stations.push_back({s.cargoFrontZ, hw, s.sill, s.cargoY, hw * 0.9f, s.cargoY});
            spans.push_back({});
            std::vector<Span> cabSpans;
            auto cab = CabStations(s, s.cargoFrontZ + 0.03f, s.sill, 0.9f, cabSpans);
            stations.insert(stations.end(), cab.begin(), cab.end());
            spans.insert(spans.end(), cabSpans.begin(), cabSpans.end());
            shell.tailHw = bedHw;
            shell.tailTop = s.cargoY;
            shell.lampY = s.cargoY - 0.14f;
            break;
        }
        case Body::Bus:
            stations.push_back({-l2, hw, s.sill + 0.05f, s.roofY - 0.3f, hw * 0.96f, s.roofY});
            spans.push_back({});
            stations.push_back({l2 - 0.2f, hw, s.sill, s.roofY - 0.3f, hw * 0.96f, s.roofY});
            spans.push_back({});
            stations.push_back({l2, hw * s.noseTaper, s.sill + 0.05f, s.roofY - 0.35f, hw * s.noseTaper * 0.94f,
                                s.roofY - 0.05f});
            shell.tailTop = s.roofY;
            shell.lampY = 0.95f;
            break;
    }
    shell.tailZ = -l2;
    shell.noseZ = l2;
    shell.noseHw = stations.back().halfWidth;
    return shell;
}

// Windows laid over flat panels: the rear doors of a van, the band of a
// bus, the back of a cab.
void AddFlatWindows(const CarShape& s, const Shell& shell, Builders& b) {
    const float hw = s.width / 2, tailZ = shell.tailZ, noseZ = shell.noseZ;
    if (s.body == Body::Van) {
        for (float side : {-1.0f, 1.0f})
            AddPanel(b.glass, {side * hw * 0.45f, (s.hoodY + s.roofY) / 2 + 0.1f, tailZ - 0.004f}, {0, 0, -1},
                     hw * 0.75f, (s.roofY - s.hoodY) * 0.5f, Color::White());
        AddPanel(b.trim, {0, (s.sill + s.roofY) / 2, tailZ - 0.006f}, {0, 0, -1}, 0.03f, s.roofY - s.sill - 0.2f,
                 kTrimDark);
    }
    if (s.body == Body::Pickup || s.body == Body::BoxTruck) {
        const float backZ = shell.stations[s.body == Body::Pickup ? 2 : 0].z - 0.004f;
        AddPanel(b.glass, {0, (s.hoodY + s.roofY) / 2 + 0.1f, backZ}, {0, 0, -1}, hw * 1.2f,
                 (s.roofY - s.hoodY) * 0.45f, Color::White());
    }
    if (s.body == Body::Bus) {
        const float y0 = 1.45f, y1 = 2.55f;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (hw + 0.004f);
            const float z0 = tailZ + 0.4f, z1 = noseZ - 1.3f;
            AddPanel(b.glass, {x, (y0 + y1) / 2, (z0 + z1) / 2}, {side, 0, 0}, z1 - z0, y1 - y0, Color::White());
            for (int i = 1; i < 6; ++i) {
                const float z = z0 + (z1 - z0) * i / 6.0f;
                AddPanel(b.trim, {x + side * 0.003f, (y0 + y1) / 2, z}, {side, 0, 0}, 0.08f, y1 - y0, kTrimDark);
            }
            // The door by the driver.
            AddPanel(b.glass, {x, 1.35f, noseZ - 0.75f}, {side, 0, 0}, 0.8f, 1.9f, Color::White());
        }
        AddPanel(b.glass, {0, 2.0f, noseZ + 0.004f}, {0, 0, 1}, s.width * 0.86f, 1.4f, Color::White());
        AddPanel(b.glass, {0, 2.25f, tailZ - 0.004f}, {0, 0, -1}, s.width * 0.7f, 0.7f, Color::White());
    }
}

// A dark cabin inside the windows, so see-through glass (the garage at the
// cheaper qualities) shows seats' shadow rather than a hollow shell.
void AddCabin(const CarShape& s, Detail detail, Builders& b) {
    // Far away the windows are all that shows of it.
    if (s.body != Body::Car || detail != Detail::Full) return;
    // Under the roof only, so no corner pokes through the sloping glass.
    const float hw = s.width / 2;
    const float z0 = s.roofBackZ + 0.05f, z1 = s.roofFrontZ - 0.05f;
    const float y0 = std::min(s.deckY, s.hoodY) - 0.15f, y1 = s.roofY - 0.08f;
    if (z1 > z0 && y1 > y0)
        b.trim.AddBox({0, (y0 + y1) / 2, (z0 + z1) / 2}, {hw * s.roofTaper * 2 - 0.14f, y1 - y0, z1 - z0}, kArch);
}

// The box of a truck, the bed of a pickup.
void AddCargo(const CarShape& s, const Shell& shell, Builders& b) {
    if (s.body == Body::BoxTruck) {
        const float back = shell.tailZ, front = s.cargoFrontZ;
        b.trim.AddBox({0, (s.sill + 0.25f + s.cargoY) / 2, (back + front) / 2},
                      {s.width + 0.06f, s.cargoY - s.sill - 0.25f, front - back}, kCargoBox);
        b.trim.AddBox({0, s.sill + 0.05f, (back + 0.3f + front) / 2}, {s.width * 0.8f, 0.4f, front - back - 0.3f},
                      kTrimDark);
        // The doors at the back.
        AddPanel(b.trim, {0, (s.sill + 0.25f + s.cargoY) / 2, back - 0.004f}, {0, 0, -1}, 0.04f,
                 s.cargoY - s.sill - 0.45f, kTrimDark);
        AddPanel(b.trim, {0, s.sill + 0.32f, back - 0.004f}, {0, 0, -1}, s.width, 0.05f, kTrimDark);
    }
    if (s.body == Body::Pickup) {
        const float inset = 0.08f;
        AddPanel(b.trim, {0, s.cargoY + 0.006f, (shell.tailZ + s.cargoFrontZ) / 2}, {0, 1, 0},
                 shell.tailHw * 2 - inset * 2, (s.cargoFrontZ - shell.tailZ) - inset * 2, kArch);
    }
}

// A wheel arch on one side at one axle: the half disc above the road,
// closed along the bottom of the body.
void AddArch(const CarShape& s, float axle, float side, int segments, MeshBuilder& trim) {
    const float hw = s.width / 2, r = s.wheelRadius;
    std::vector<Vec3> arch;
    const float ar = r * 1.14f, floor = s.sill - 0.02f;
    for (int i = 0; i <= segments; ++i) {
        const float a = engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float y = r + ar * std::sin(a);
        if (y < floor) continue;
        arch.push_back({side * (hw + 0.006f), y, axle + ar * std::cos(a)});
    }
    const float dy = floor - r;
    if (std::abs(dy) < ar) {
        const float dz = std::sqrt(ar * ar - dy * dy);
        arch.insert(arch.begin(), {side * (hw + 0.006f), floor, axle + dz});
        arch.push_back({side * (hw + 0.006f), floor, axle - dz});
    }
    if (arch.size() >= 3) trim.AddPolygon(arch, {side, 0, 0}, kArch);
}

void AddBumpersAndArches(const CarShape& s, const Shell& shell, Detail detail, Builders& b) {
    const float hw = s.width / 2, r = s.wheelRadius, tailZ = shell.tailZ, noseZ = shell.noseZ;
    const float noseHw = shell.noseHw;
    if (detail == Detail::Distant) {
        // Only the bumpers' ends and tops: their sides and undersides are a
        // pixel or less from down the road.
        AddPanel(b.trim, {0, s.sill + 0.09f, tailZ - 0.04f}, {0, 0, -1}, shell.tailHw * 2 + 0.03f, 0.24f, kTrimDark);
        AddPanel(b.trim, {0, s.sill + 0.21f, tailZ + 0.18f}, {0, 1, 0}, shell.tailHw * 2 + 0.03f, 0.44f, kTrimDark);
        AddPanel(b.trim, {0, s.sill + 0.09f, noseZ + 0.04f}, {0, 0, 1}, noseHw * 2 + 0.03f, 0.22f, kTrimDark);
        AddPanel(b.trim, {0, s.sill + 0.2f, noseZ - 0.18f}, {0, 1, 0}, noseHw * 2 + 0.03f, 0.44f, kTrimDark);
    } else {
        b.trim.AddBox({0, s.sill + 0.09f, tailZ + 0.18f}, {shell.tailHw * 2 + 0.03f, 0.24f, 0.44f}, kTrimDark);
        b.trim.AddBox({0, s.sill + 0.09f, noseZ - 0.18f}, {noseHw * 2 + 0.03f, 0.22f, 0.44f}, kTrimDark);
    }
    if (s.noseY - s.sill > 0.42f) {
        const float top = s.noseY - 0.16f, bottom = s.sill + 0.22f;
        AddPanel(b.trim, {0, (top + bottom) / 2, noseZ + 0.004f}, {0, 0, 1}, noseHw * 0.9f, top - bottom,
                 kTrimDark);
    } else {
        // Low noses breathe through a wide intake in the bumper.
        AddPanel(b.trim, {0, s.sill + 0.11f, noseZ + 0.045f}, {0, 0, 1}, noseHw * 1.3f, 0.1f, kArch);
    }
    const float skirtFront = s.frontAxle - r * 1.15f, skirtBack = s.rearAxle + r * 1.15f;
    if (s.body != Body::Bus && skirtFront > skirtBack && detail == Detail::Full) {
        for (float side : {-1.0f, 1.0f})
            b.trim.AddBox({side * (hw - 0.01f), s.sill + 0.03f, (skirtFront + skirtBack) / 2},
                          {0.06f, 0.1f, skirtFront - skirtBack}, kTrimDark);
    }
    // A distant car's wheels fill its arches.
    if (detail == Detail::Distant) return;
    for (float axle : {s.frontAxle, s.rearAxle})
        for (float side : {-1.0f, 1.0f}) AddArch(s, axle, side, detail == Detail::Far ? 4 : 8, b.trim);
}

// Mirrors, the bonnet scoop, side intakes, roof rails and bonnet stripes;
// far away only the stripes, which colour a large part of the car.
void AddDetails(const CarShape& s, const Shell& shell, Detail detail, Builders& b) {
    const float hw = s.width / 2, r = s.wheelRadius;
    const std::vector<Station>& stations = shell.stations;
    const bool full = detail == Detail::Full;
    if (s.body != Body::Bus && full) {
        // Mirrors by the foot of the windscreen, painted.
        const float mz = s.body == Body::Car ? s.windscreenZ - 0.15f : s.roofFrontZ - 0.05f;
        const float my = BeltAt(stations, mz) + 0.1f;
        for (float side : {-1.0f, 1.0f}) b.body.AddBox({side * (hw * 0.9f + 0.09f), my, mz}, {0.13f, 0.09f, 0.12f});
    }
    if (s.hoodScoop && full) {
        const float z = s.windscreenZ + (shell.noseZ - s.windscreenZ) * 0.45f;
        const float y = TopAt(stations, 0, z);
        b.body.AddBox({0, y + 0.03f, z}, {0.5f, 0.1f, 0.55f});
        AddPanel(b.trim, {0, y + 0.05f, z + 0.276f}, {0, 0, 1}, 0.4f, 0.06f, kArch);
    }
    if (s.sideIntakes && full) {
        const float z0 = s.rearAxle + r * 1.3f, z1 = z0 + 0.55f;
        const float belt = BeltAt(stations, z1);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (hw + 0.004f);
            const Vec3 quad[4] = {{x, s.sill + 0.14f, z0}, {x, s.sill + 0.14f, z1}, {x, belt - 0.12f, z1},
                                  {x, belt - 0.16f, z0 + 0.12f}};
            b.trim.AddPolygon(quad, {side, 0, 0}, kArch);
        }
    }
    if (s.roofRails && full) {
        const float len = s.roofFrontZ - s.roofBackZ - 0.2f;
        for (float side : {-1.0f, 1.0f})
            b.trim.AddBox({side * hw * s.roofTaper * 0.85f, s.roofY + 0.05f, (s.roofFrontZ + s.roofBackZ) / 2},
                          {0.05f, 0.05f, len}, kTrimDark);
    }
    if (s.bonnetStripes) {
        // Two stripes over the painted top surfaces, in the trim colour.
        for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
            if (shell.spans[i].top == Part::Glass) continue;
            const float za = stations[i].z, zb = stations[i + 1].z;
            for (float side : {-1.0f, 1.0f}) {
                const float x0 = side * 0.1f, x1 = side * 0.26f;
                const Vec3 quad[4] = {{x0, TopAt(stations, x0, za) + 0.006f, za},
                                      {x1, TopAt(stations, x1, za) + 0.006f, za},
                                      {x1, TopAt(stations, x1, zb) + 0.006f, zb},
                                      {x0, TopAt(stations, x0, zb) + 0.006f, zb}};
                b.trim.AddFacet(quad, {0, 0, (za + zb) / 2}, kAccent);
            }
        }
    }
}

void AddSpoiler(const CarShape& s, const Shell& shell, Builders& b) {
    const float hw = s.width / 2, tailZ = shell.tailZ, tw = shell.tailHw;
    const float deckTop = TopAt(shell.stations, 0, tailZ + 0.2f);
    switch (s.spoiler) {
        case Spoiler::None: break;
        case Spoiler::Lip:
            if (s.roofBackZ - s.rearGlassZ < 0.5f) {
                b.body.AddBox({0, s.roofY + 0.02f, s.roofBackZ - 0.1f}, {hw * s.roofTaper * 1.9f, 0.04f, 0.34f});
            } else {
                b.body.AddBox({0, deckTop + 0.02f, tailZ + 0.12f}, {tw * 1.9f, 0.04f, 0.22f});
            }
            break;
        case Spoiler::Duck: {
            const Vec2 profile[] = {{tailZ + 0.02f, deckTop - 0.02f}, {tailZ + 0.42f, deckTop - 0.02f},
                                    {tailZ + 0.02f, deckTop + 0.1f}};
            b.body.AddExtrusion(profile, -tw * 0.94f, tw * 0.94f);
            break;
        }
        case Spoiler::Wing:
        case Spoiler::BigWing: {
            const bool big = s.spoiler == Spoiler::BigWing;
            const float h = big ? 0.4f : 0.26f, chord = big ? 0.44f : 0.34f;
            const float span = big ? hw * 0.98f : tw * 0.9f;
            const float z = tailZ + 0.05f + chord / 2;
            for (float side : {-1.0f, 1.0f}) {
                b.trim.AddBox({side * tw * 0.55f, deckTop + h / 2 - 0.02f, z + 0.04f}, {0.05f, h, 0.12f}, kTrimDark);
                b.trim.AddBox({side * span, deckTop + h - 0.02f, z}, {0.03f, 0.16f, chord + 0.04f}, kTrimDark);
            }
            const Vec2 profile[] = {{z - chord / 2, deckTop + h}, {z + chord / 2, deckTop + h - 0.02f},
                                    {z + chord / 2 - 0.05f, deckTop + h + 0.03f}, {z - chord / 2, deckTop + h + 0.06f}};
            b.body.AddExtrusion(profile, -span, span);
            break;
        }
    }
}

// The diffuser and the exhaust pipes; the pipes' ends (or, without visible
// pipes, two places under the tail) are where the nitro flames come out.
std::vector<Vec3> AddDiffuserAndExhausts(const CarShape& s, const Shell& shell, Detail detail, Builders& b) {
    const float tailZ = shell.tailZ, tw = shell.tailHw;
    const bool full = detail == Detail::Full;
    if (s.diffuser && full) {
        b.trim.AddBox({0, s.sill - 0.03f, tailZ + 0.22f}, {tw * 1.4f, 0.1f, 0.48f}, kArch);
        for (float x : {-0.45f, -0.16f, 0.16f, 0.45f})
            b.trim.AddBox({x * tw / 0.9f, s.sill - 0.05f, tailZ + 0.2f}, {0.025f, 0.14f, 0.46f}, kTrimDark);
    }
    std::vector<Vec2> pipes;
    float pipeRadius = 0.045f;
    const float pipeY = std::max(s.sill + 0.02f, 0.16f);
    switch (s.exhaust) {
        case Exhaust::Hidden: break;
        case Exhaust::Single: pipes = {{-tw * 0.6f, pipeY}}; break;
        case Exhaust::Twin: pipes = {{-tw * 0.6f, pipeY}, {tw * 0.6f, pipeY}}; break;
        case Exhaust::Quad:
            pipeRadius = 0.04f;
            pipes = {{-tw * 0.66f, pipeY}, {-tw * 0.52f, pipeY}, {tw * 0.52f, pipeY}, {tw * 0.66f, pipeY}};
            break;
        case Exhaust::Centre:
            pipeRadius = 0.05f;
            pipes = {{-0.08f, pipeY + 0.1f}, {0.08f, pipeY + 0.1f}};
            break;
    }
    std::vector<Vec3> tips;
    const float pipeEnd = tailZ - 0.1f;
    for (const Vec2& p : pipes) {
        if (full) {
            b.trim.AddTube(p, pipeRadius, 6, tailZ + 0.15f, pipeEnd, kExhaustMetal);
            AddRoundLamp(b.trim, p, pipeRadius * 0.62f, pipeEnd - 0.002f, -1, kExhaustInside);
        }
        tips.push_back({p.x, p.y, pipeEnd - 0.02f});
    }
    if (pipes.empty())
        for (float side : {-1.0f, 1.0f}) tips.push_back({side * tw * 0.5f, s.sill + 0.06f, tailZ - 0.08f});
    return tips;
}

// Head and tail lamps, indicators and the number plate; the brake and
// indicator meshes lie just outside the lenses they light.
void AddLamps(const CarShape& s, const Shell& shell, Builders& b) {
    const float tailZ = shell.tailZ, noseZ = shell.noseZ, tw = shell.tailHw;
    std::vector<LampRect> tail, head;
    LampRect tailSignal{}, headSignal{};
    const float lampY = std::clamp(shell.lampY, s.sill + 0.28f, shell.tailTop - 0.08f);
    TailLampsOf(s.tailLamps, tw, lampY, tail, tailSignal);
    const float headY = std::clamp(s.noseY - 0.09f, s.sill + 0.26f, s.noseY - 0.04f);
    HeadLampsOf(s.headLamps, shell.noseHw, headY, head, headSignal);
    const float tailFace = tailZ - 0.005f, noseFace = noseZ + 0.005f;
    for (float side : {-1.0f, 1.0f}) {
        // A dark housing around each group of tail lamps, then the lenses.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const LampRect& l : tail) {
            const float hw2 = l.round ? l.w : l.w / 2, hh = l.round ? l.w : l.h / 2;
            minX = std::min(minX, l.x - hw2);
            maxX = std::max(maxX, l.x + hw2);
            minY = std::min(minY, l.y - hh);
            maxY = std::max(maxY, l.y + hh);
        }
        if (s.tailLamps == TailLamps::Round || s.tailLamps == TailLamps::Pair) {
            minX = std::min(minX, tailSignal.x - tailSignal.w / 2);
            AddPanel(b.lamps, {side * (minX + maxX) / 2, (minY + maxY) / 2, tailZ - 0.003f}, {0, 0, -1},
                     maxX - minX + 0.05f, maxY - minY + 0.05f, kLampHousing);
        }
        // One red halo over each side's group of tail lamps, a little behind
        // them so the car's own faces never cut it.
        b.glows.push_back({{side * (minX + maxX) / 2, (minY + maxY) / 2, tailZ - 0.08f},
                           std::max(1.0f, (maxX - minX) * 2.4f), kTailGlow});
        for (const LampRect& l : tail) {
            AddLampRect(b.lamps, l, side, tailFace, -1, 0, kTailRunning);
            AddLampRect(b.brake, l, side, tailFace - 0.006f, -1, 0.006f, Color::White());
        }
        AddLampRect(b.lamps, tailSignal, side, tailFace, -1, 0, kSignalOff);
        MeshBuilder& signal = side < 0 ? b.signalLeft : b.signalRight;
        AddLampRect(signal, tailSignal, side, tailFace - 0.006f, -1, 0.004f, Color::White());
        for (const LampRect& l : head) {
            AddLampRect(b.lamps, l, side, noseFace, 1, 0, kHeadlight);
            b.glows.push_back({{side * l.x, l.y, noseZ + 0.08f}, kHeadGlowSize, kHeadGlow});
        }
        AddLampRect(b.lamps, headSignal, side, noseFace, 1, 0, kSignalOff);
        AddLampRect(signal, headSignal, side, noseFace + 0.006f, 1, 0.004f, Color::White());
    }
    // The number plate on the rear bumper.
    AddPanel(b.lamps, {0, s.sill + 0.12f, tailZ - 0.045f}, {0, 0, -1}, 0.42f, 0.1f, kPlate);
}

// Paint keeps its colour under the sun: the tops a little darker, the lower
// sides too.
void ShadePaint(const CarShape& s, MeshBuilder& body) { body.ShadeByFacing(0.84f, 0.97f, 0.8f, s.sill + 0.16f, 0.86f); }

// Where the wheels' centres are, in the order left front, right front,
// left rear, right rear.
std::array<Vec3, 4> WheelCentres(const CarShape& s) {
    const float r = s.wheelRadius, wheelX = s.width / 2 + 0.025f - 0.31f * r;
    return {{{-wheelX, r, s.frontAxle}, {wheelX, r, s.frontAxle}, {-wheelX, r, s.rearAxle}, {wheelX, r, s.rearAxle}}};
}

// A far car's wheels stand still in its trim (its wheel renderers are hidden
// there), a touch smaller than the real ones, so that while both show
// around the switch the real wheel covers its stand-in instead of flickering
// through it.
void AddStillWheels(const CarShape& s, Detail detail, Builders& b) {
    if (detail == Detail::Full) return;
    for (const Vec3& c : WheelCentres(s))
        car_wheels::AddFarWheel(b.trim, {c.x, c.y * 0.97f, c.z}, s.wheelRadius * 0.97f, c.x < 0 ? -1.0f : 1.0f,
                                detail == Detail::Far ? 6 : 0);
}

// The built meshes and the places the other parts of a car go.
CarMeshes Finish(const CarShape& s, const std::string& name, Builders& b) {
    const float hw = s.width / 2, r = s.wheelRadius;
    ShadePaint(s, b.body);
    CarMeshes out;
    out.body = b.body.Build(name + "_body");
    out.glass = b.glass.Build(name + "_glass");
    out.trim = b.trim.Build(name + "_trim");
    out.lamps = b.lamps.Build(name + "_lamps");
    out.brake = b.brake.Build(name + "_brake");
    out.signalLeft = b.signalLeft.Build(name + "_signal_left");
    out.signalRight = b.signalRight.Build(name + "_signal_right");
    out.lampGlow = roadside::BuildGlowQuads(name + "_lamp_glow", b.glows);
    out.triangles = static_cast<int>(b.body.TriangleCount() + b.glass.TriangleCount() + b.trim.TriangleCount() +
                                     b.lamps.TriangleCount());
    out.wheelRadius = r;
    const std::array<Vec3, 4> wheels = WheelCentres(s);
    out.wheelLeftFront = wheels[0];
    out.wheelRightFront = wheels[1];
    out.wheelLeftRear = wheels[2];
    out.wheelRightRear = wheels[3];
    out.roofY = s.roofY + 0.025f;
    out.roofCentreZ = (s.roofFrontZ + s.roofBackZ) / 2;
    out.roofHalfWidth = hw * s.roofTaper;
    return out;
}

}  // namespace

// Every step of a car at one detail; returns the exhausts' tips.
std::vector<Vec3> BuildParts(const CarShape& s, const Shell& shell, Detail detail, Builders& b) {
    Loft(shell.stations, shell.spans, detail, b.body, b.glass);
    AddFlatWindows(s, shell, b);
    AddCabin(s, detail, b);
    AddCargo(s, shell, b);
    AddBumpersAndArches(s, shell, detail, b);
    AddDetails(s, shell, detail, b);
    AddSpoiler(s, shell, b);
    std::vector<Vec3> tips = AddDiffuserAndExhausts(s, shell, detail, b);
    AddLamps(s, shell, b);
    AddStillWheels(s, detail, b);
    return tips;
}

CarMeshes BuildCarMeshes(const CarShape& s, const std::string& name) {
    const Shell shell = ShellOf(s);
    Builders full;
    const std::vector<Vec3> exhaustTips = BuildParts(s, shell, Detail::Full, full);
    CarMeshes out = Finish(s, name, full);
    out.exhaustTips = exhaustTips;

    auto coarse = [&](Detail detail, const std::string& prefix) {
        Builders b;
        BuildParts(s, shell, detail, b);
        ShadePaint(s, b.body);
        CarMeshes::Far level;
        level.body = b.body.Build(prefix + "_body");
        level.glass = b.glass.Build(prefix + "_glass");
        level.trim = b.trim.Build(prefix + "_trim");
        level.lamps = b.lamps.Build(prefix + "_lamps");
        level.triangles = static_cast<int>(b.body.TriangleCount() + b.glass.TriangleCount() +
                                           b.trim.TriangleCount() + b.lamps.TriangleCount());
        return level;
    };
    out.far = coarse(Detail::Far, name + "_far");
    out.distant = coarse(Detail::Distant, name + "_distant");
    // The lamps are a handful of flat lenses at every level; leaving out any
    // of them (the unlit indicators, the plate) would show as a dot that
    // goes out. The far ones serve, and draw in one batch with them.
    out.distant.triangles += static_cast<int>(out.far.lamps->indices.size() / 3) -
                             static_cast<int>(out.distant.lamps->indices.size() / 3);
    out.distant.lamps = out.far.lamps;
    return out;
}

}  // namespace car_models
