// Wheel meshes: each rim is drawn as flat layers just outside the tyre's
// side (a dark barrel, the spokes or dish, a bright lip, the hub), so a
// design costs a few dozen triangles and still reads from the road.
#include "content/car_wheels.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/low_poly.h"

namespace car_wheels {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using lowpoly::MeshBuilder;

constexpr Color kTyre = Color(0.1f, 0.1f, 0.11f);
constexpr Color kRimBright = Color(0.88f, 0.88f, 0.9f);
constexpr Color kRimMid = Color(0.6f, 0.6f, 0.63f);
constexpr Color kRimDark = Color(0.16f, 0.16f, 0.18f);
constexpr float kLipOuter = 0.7f, kLipInner = 0.6f;

// Draws on one face of the wheel: points are (z, y) on the face, layers
// step outward so later ones lie over earlier ones.
class Face {
public:
    explicit Face(float side) : side_(side) {}

    Vec3 At(Vec2 p, int layer) const { return {side_ * (kHalfWidth + 0.003f + 0.004f * layer), p.y, p.x}; }

    void Polygon(const std::vector<Vec2>& points, int layer, Color color) {
        std::vector<Vec3> corners;
        for (const Vec2& p : points) corners.push_back(At(p, layer));
        b_.AddPolygon(corners, {side_, 0, 0}, color);
    }
    void Disc(Vec2 c, float r, int sides, int layer, Color color, float turn = 0) {
        std::vector<Vec2> points;
        for (int i = 0; i < sides; ++i) {
            const float a = turn + (i + 0.5f) * 2 * engine::kPi / sides;
            points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        Polygon(points, layer, color);
    }
    void Ring(float inner, float outer, int sides, int layer, Color color) {
        for (int i = 0; i < sides; ++i) {
            const float a0 = i * 2 * engine::kPi / sides, a1 = (i + 1) * 2 * engine::kPi / sides;
            Polygon({Polar(inner, a0), Polar(outer, a0), Polar(outer, a1), Polar(inner, a1)}, layer, color);
        }
    }
    // A spoke from radius r0 (width w0) at angle a0 to radius r1 (width w1)
    // at angle a1.
    void Spoke(float r0, float a0, float w0, float r1, float a1, float w1, int layer, Color color) {
        const Vec2 p0 = Polar(r0, a0), p1 = Polar(r1, a1);
        const Vec2 along = (p1 - p0) / std::max((p1 - p0).Length(), 1e-4f);
        const Vec2 across{-along.y, along.x};
        Polygon({p0 - across * (w0 / 2), p1 - across * (w1 / 2), p1 + across * (w1 / 2), p0 + across * (w0 / 2)},
                layer, color);
    }
    static Vec2 Polar(float r, float a) { return {r * std::cos(a), r * std::sin(a)}; }

    MeshBuilder& Builder() { return b_; }

private:
    float side_;
    MeshBuilder b_;
};

constexpr float Deg(float d) { return d * engine::kPi / 180; }

// The parts every design shares: the dark barrel behind and the lip.
void Frame(Face& f, Color lip = kRimBright) {
    f.Disc({0, 0}, kLipInner + 0.02f, 10, 0, kRimDark);
    f.Ring(kLipInner, kLipOuter, 10, 2, lip);
}

void Hub(Face& f, float r, Color color = kRimBright, Color cap = kRimDark) {
    f.Disc({0, 0}, r, 6, 3, color);
    f.Disc({0, 0}, r * 0.45f, 6, 4, cap);
}

void Spokes(Face& f, int count, float w0, float w1, float twist = 0, float r0 = 0.12f, float r1 = kLipInner + 0.02f,
            float phase = 90, Color color = kRimBright) {
    for (int i = 0; i < count; ++i) {
        const float a = Deg(phase + 360.0f * i / count);
        f.Spoke(r0, a, w0, r1, a + Deg(twist), w1, 1, color);
    }
}

MeshBuilder Design(int design, float side) {
    Face f(side);
    switch (design) {
        default:
        case 1:  // five wide spokes
            Frame(f);
            Spokes(f, 5, 0.2f, 0.24f);
            Hub(f, 0.2f);
            break;
        case 2:  // a flat dish with five round holes
            Frame(f);
            f.Disc({0, 0}, kLipInner + 0.01f, 10, 1, kRimBright);
            for (int i = 0; i < 5; ++i) f.Disc(Face::Polar(0.4f, Deg(90 + 72.0f * i)), 0.09f, 6, 2, kRimDark);
            Hub(f, 0.18f, kRimMid);
            break;
        case 3:  // ten thin spokes
            Frame(f);
            Spokes(f, 10, 0.06f, 0.1f);
            Hub(f, 0.16f);
            break;
        case 4:  // five split spokes
            Frame(f);
            for (float offset : {-8.0f, 8.0f}) Spokes(f, 5, 0.06f, 0.08f, offset * 0.6f, 0.14f, kLipInner + 0.02f, 90 + offset);
            Hub(f, 0.2f);
            break;
        case 5:  // a cross-laced mesh
            Frame(f);
            Spokes(f, 8, 0.05f, 0.06f, 40);
            Spokes(f, 8, 0.05f, 0.06f, -40);
            Hub(f, 0.17f);
            break;
        case 6:  // turbine blades
            Frame(f, kRimMid);
            Spokes(f, 8, 0.1f, 0.22f, 32);
            Hub(f, 0.18f, kRimMid, kRimBright);
            break;
        case 7:  // a painted steel wheel with slots
            Frame(f, kRimMid);
            f.Disc({0, 0}, kLipInner + 0.01f, 10, 1, kRimMid);
            for (int i = 0; i < 6; ++i) {
                const float a = Deg(90 + 60.0f * i);
                f.Spoke(0.34f, a - Deg(9), 0.07f, 0.48f, a + Deg(9), 0.07f, 2, kRimDark);
            }
            f.Ring(0.2f, 0.25f, 6, 2, kRimBright);
            Hub(f, 0.14f, kRimBright);
            break;
        case 8:  // three broad spokes
            Frame(f);
            Spokes(f, 3, 0.3f, 0.4f);
            Hub(f, 0.22f);
            break;
        case 9:  // a deep dish: a wide polished lip round six short spokes
            f.Disc({0, 0}, kLipInner + 0.02f, 10, 0, kRimDark);
            f.Ring(0.42f, kLipOuter, 10, 2, kRimBright);
            Spokes(f, 6, 0.07f, 0.09f, 0, 0.12f, 0.44f);
            Hub(f, 0.15f);
            break;
        case 10:  // five Y spokes
            Frame(f);
            Spokes(f, 5, 0.12f, 0.11f, 0, 0.12f, 0.36f);
            for (int i = 0; i < 5; ++i) {
                const float a = Deg(90 + 72.0f * i);
                for (float branch : {-14.0f, 14.0f})
                    f.Spoke(0.33f, a, 0.07f, kLipInner + 0.02f, a + Deg(branch), 0.07f, 1, kRimBright);
            }
            Hub(f, 0.18f);
            break;
    }
    return std::move(f.Builder());
}

}  // namespace

std::shared_ptr<engine::Mesh> TyreMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        MeshBuilder b;
        b.AddDisc({0, 0}, 1, 10, -kHalfWidth, kHalfWidth, kTyre);
        return b.Build("tyre");
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> RimMesh(int design, float side) {
    static const auto meshes = [] {
        std::array<std::array<std::shared_ptr<engine::Mesh>, 2>, kRimDesignCount> all;
        for (int d = 1; d <= kRimDesignCount; ++d)
            for (int s = 0; s < 2; ++s)
                all[d - 1][s] = Design(d, s == 0 ? -1.0f : 1.0f)
                                    .Build("rim_" + std::string(RimDesignName(d)) + (s == 0 ? "_left" : "_right"));
        return all;
    }();
    const int d = design >= 1 && design <= kRimDesignCount ? design : 1;
    return meshes[d - 1][side < 0 ? 0 : 1];
}

std::string_view RimDesignName(int design) {
    static constexpr std::array<std::string_view, kRimDesignCount> kNames = {
        "five_spoke", "dish", "multi_spoke", "split_spoke", "mesh",
        "turbine",    "steel", "three_spoke", "deep_dish",  "y_spoke",
    };
    return kNames[design >= 1 && design <= kRimDesignCount ? design - 1 : 0];
}

std::shared_ptr<engine::Mesh> TrafficWheelMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        MeshBuilder b;
        b.AddDisc({0, 0}, 1, 10, -kHalfWidth, kHalfWidth, kTyre);
        for (float side : {-1.0f, 1.0f}) {
            Face f(side);
            f.Disc({0, 0}, 0.6f, 8, 0, kRimMid);
            f.Disc({0, 0}, 0.22f, 6, 1, kRimBright);
            b.Append(f.Builder());
        }
        return b.Build("traffic_wheel");
    }();
    return mesh;
}

void AddFarWheel(MeshBuilder& b, Vec3 centre, float radius, float side, int sides) {
    const float x0 = centre.x - kHalfWidth * radius, x1 = centre.x + kHalfWidth * radius;
    if (sides >= 3) {
        b.AddDisc({centre.z, centre.y}, radius, sides, x0, x1, kTyre);
        // The rim's disc just outside the tyre's outer face.
        const float x = centre.x + side * (kHalfWidth + 0.003f) * radius;
        std::array<Vec3, 6> rim;
        for (int i = 0; i < 6; ++i) {
            const float a = (i + 0.5f) * 2 * engine::kPi / 6;
            rim[i] = {x, centre.y + 0.6f * radius * std::sin(a), centre.z + 0.6f * radius * std::cos(a)};
        }
        b.AddPolygon(rim, {side, 0, 0}, kRimMid);
        return;
    }
    // Seen from far behind (or ahead), a tyre is a dark upright block; its
    // inner face and top stay under the car.
    const float lo = centre.y - radius, hi = centre.y + radius;
    const float z0 = centre.z - radius * 0.8f, z1 = centre.z + radius * 0.8f;
    const float outer = side < 0 ? x0 : x1;
    const Vec3 back[4] = {{x0, lo, z0}, {x0, hi, z0}, {x1, hi, z0}, {x1, lo, z0}};
    const Vec3 front[4] = {{x0, lo, z1}, {x1, lo, z1}, {x1, hi, z1}, {x0, hi, z1}};
    const Vec3 outside[4] = {{outer, lo, z0}, {outer, lo, z1}, {outer, hi, z1}, {outer, hi, z0}};
    b.AddPolygon(back, {0, 0, -1}, kTyre);
    b.AddPolygon(front, {0, 0, 1}, kTyre);
    b.AddPolygon(outside, {side, 0, 0}, kTyre);
}

}  // namespace car_wheels
