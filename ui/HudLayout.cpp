// HudLayout: each group's size and place for the screen and display size.
#include "ui/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace {

using engine::AnchorSide;
using engine::UIRect;
using engine::Vec2;

// Grows groups of HUD pieces step by step towards the wanted display size, moving a group to
// another of its places when it has no room to grow where it stands. Measure reads boxes and
// authored places from the scene, Solve works on those numbers alone, and Apply writes the result
// back to the anchors. Apply overwrites the same anchor fields that Measure reads, so measuring
// has to come first and happen once.
bool Apart(const UIRect& a, const UIRect& b, float gap) {
    return a.max.x + gap <= b.min.x || b.max.x + gap <= a.min.x || a.max.y + gap <= b.min.y ||
           b.max.y + gap <= a.min.y;
}

// Half a pixel of overhang is allowed, so a box lying exactly on the screen edge is not refused
// over float rounding.
bool Inside(const UIRect& r, Vec2 screen) {
    constexpr float kSlack = 0.5f;
    return r.min.x >= -kSlack && r.min.y >= -kSlack && r.max.x <= screen.x + kSlack && r.max.y <= screen.y + kSlack;
}

const std::vector<HudLayout::Place>& PlacesFor(const HudLayout::Group& g, bool upright) {
    return upright && !g.upright.empty() ? g.upright : g.wide;
}

// The growth is taken in steps this large.
constexpr float kGrowthStep = 0.01f;

}  // namespace

const engine::ClassInfo& HudLayout::StaticClass() {
    static const auto info = engine::DescribeClass<HudLayout, engine::Component>("HudLayout", [](auto& c) {
        c.Operation("Apply", &HudLayout::Apply);
    });
    return info;
}

std::vector<UIRect> HudLayout::ScreenBoxes(const Group& group, const Place& place, Vec2 screenPx, float scale) {
    // The anchor's point, and its offset pointing inward (as ScreenAnchor does).
    const Vec2 half{screenPx.x / 2, screenPx.y / 2};
    Vec2 point = engine::AnchorPoint(place.side, half.x, half.y) + half;
    const auto i = static_cast<int>(place.side);
    // The side's number is read as row * 3 + column, so the enum's order matters here. Side 2
    // gives inX -1 and inY 1: an offset of (10, 20) at scale 2 moves the point by (-20, 40). On a
    // centred axis the factor is 0 and the offset keeps its own sign.
    const float inX = static_cast<float>(1 - i % 3), inY = static_cast<float>(1 - i / 3);
    point.x += (inX == 0 ? place.offsetPx.x : inX * place.offsetPx.x) * scale;
    point.y += (inY == 0 ? place.offsetPx.y : inY * place.offsetPx.y) * scale;
    std::vector<UIRect> out;
    out.reserve(group.boxes.size());
    for (const UIRect& b : group.boxes) out.push_back({point + b.min * scale, point + b.max * scale});
    return out;
}

std::vector<HudLayout::Choice> HudLayout::Solve(const std::vector<Group>& groups, Vec2 screenPx, float screenScale,
                                                float displaySize, const KeepOut& keepOut) {
    std::vector<Choice> choices(groups.size());
    if (screenPx.x <= 0 || screenPx.y <= 0 || screenScale <= 0) return choices;
    const bool upright = screenPx.y > screenPx.x;
    const UIRect& fraction = upright ? keepOut.upright : keepOut.wide;
    const UIRect middle{{fraction.min.x * screenPx.x, fraction.min.y * screenPx.y},
                        {fraction.max.x * screenPx.x, fraction.max.y * screenPx.y}};
    const float gap = kGapPx * screenScale;
    // A display size below 1 counts as 1: groups grow from their authored size and are not shrunk.
    const float wanted = std::max(displaySize, 1.0f);

    // Every group's boxes as they stand now (all start at 100 % in their
    // authored place).
    std::vector<std::vector<UIRect>> standing(groups.size());
    // These starting boxes are not tested for fit. A group without places keeps an empty list here
    // and so blocks nobody.
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (!PlacesFor(groups[g], upright).empty())
            standing[g] = ScreenBoxes(groups[g], PlacesFor(groups[g], upright).front(), screenPx, screenScale);

    // Tests against the boxes the other groups occupy at this moment, including later tiers still
    // at their starting size. Boxes of the same group are not compared with each other, and the
    // middle may be touched without a gap.
    auto fits = [&](std::size_t self, const std::vector<UIRect>& boxes) {
        for (const UIRect& b : boxes) {
            if (!Inside(b, screenPx) || !Apart(b, middle, 0)) return false;
            for (std::size_t other = 0; other < groups.size(); ++other)
                if (other != self)
                    for (const UIRect& o : standing[other])
                        if (!Apart(b, o, gap)) return false;
        }
        return true;
    };

    // All groups grow together, a step at a time, in turn, until none can
    // grow any more. A group that cannot take its next step where it stands
    // tries its other places; one that has no room for it waits, as its
    // neighbours' growing may still move them away.
    int lastTier = 0;
    for (const Group& group : groups) lastTier = std::max(lastTier, group.tier);
    // A lower tier takes all the growth it can get before the next one starts, so it has first
    // claim on free room.
    for (int tier = 0; tier <= lastTier; ++tier) {
        // Another round runs as long as some group grew. Each accepted step raises a growth that
        // is capped at the wanted size, so the loop ends.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                // The last step is cut to the wanted size: for 1.255 it goes from 1.25 to 1.255.
                // The small margin below keeps a rounding remainder from counting as a step.
                const float growth = std::min(choices[g].growth + kGrowthStep, wanted);
                if (groups[g].tier != tier || growth <= choices[g].growth + 1e-5f) continue;
                const std::vector<Place>& places = PlacesFor(groups[g], upright);
                for (std::size_t k = 0; k < places.size(); ++k) {
                    // The place it stands in first, then the others in order.
                    const auto current = static_cast<std::size_t>(choices[g].place);
                    // With current 2 among four places, k = 0, 1, 2, 3 tries places 2, 0, 1, 3,
                    // each once.
                    const std::size_t p = k == 0 ? current : (k <= current ? k - 1 : k);
                    std::vector<UIRect> boxes = ScreenBoxes(groups[g], places[p], screenPx, screenScale * growth);
                    if (!fits(g, boxes)) continue;
                    choices[g] = {static_cast<int>(p), growth};
                    // Updated at once, so the groups after this one in the same round are tested
                    // against its new boxes.
                    standing[g] = std::move(boxes);
                    grew = true;
                    break;
                }
            }
        }
    }
    return choices;
}

void HudLayout::Measure() {
    measured_ = true;
    groups_.clear();
    for (std::size_t a = 0; a < anchors.size(); ++a) {
        Group group;
        if (engine::ScreenAnchor* anchor = anchors[a].Get()) {
            const engine::Transform& at = anchor->GetTransform();
            // One box per piece hung on the anchor (the clock, the police
            // bar...), from its sprites, shown or not, without the soft
            // glows that may spill over their neighbours.
            for (engine::SceneObject* piece : anchor->Object().Children()) {
                // Starts inside out, so the first corner sets both ends; a piece without counted
                // sprites stays that way and is dropped below.
                UIRect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
                for (engine::Sprite* s : piece->GetComponentsInChildren<engine::Sprite>(true)) {
                    if (s->SpriteName() == "glow") continue;
                    const UIRect b = s->LocalBounds();
                    // All four corners are needed, since under a rotation any of them can become
                    // the extreme one in the anchor's space.
                    for (Vec2 c : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
                        const engine::Vec3 p = at.InverseTransformPoint(s->GetTransform().TransformPoint({c.x, c.y, 0}));
                        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
                        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
                    }
                }
                if (box.min.x <= box.max.x)
                    group.boxes.push_back({box.min * engine::kUIPixelsPerUnit, box.max * engine::kUIPixelsPerUnit});
            }
            // The authored placement goes in first, because Solve starts every group from the
            // front of its list.
            group.wide.push_back({anchor->side, anchor->offsetPixels});
            if (anchor->hasPortraitPlacement) group.upright.push_back({anchor->portraitSide, anchor->portraitOffsetPixels});
            else group.upright.push_back(group.wide.front());
        }
        if (a < extraWide.size()) group.wide.insert(group.wide.end(), extraWide[a].begin(), extraWide[a].end());
        if (a < extraUpright.size())
            group.upright.insert(group.upright.end(), extraUpright[a].begin(), extraUpright[a].end());
        if (a < tiers.size()) group.tier = tiers[a];
        // Pushed even for an empty anchor handle, so that groups_ keeps the same indices as
        // anchors.
        groups_.push_back(std::move(group));
    }
}

void HudLayout::Apply() {
    if (!measured_) Measure();
    const engine::Device& device = GetScene().GetDevice();
    const Vec2 screen{static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
    // Runs every late frame, so it stops here unless the screen size, the interface scale or the
    // number of groups differs from the last solve.
    if (choices_.size() == groups_.size() && screen.x == laidOutFor_.x && screen.y == laidOutFor_.y &&
        device.interfaceScale == laidOutSize_)
        return;
    laidOutFor_ = screen;
    laidOutSize_ = device.interfaceScale;
    const float screenScale = engine::UIScaleRule{}.For(screen.x, screen.y);
    choices_ = Solve(groups_, screen, screenScale, device.interfaceScale, keepOut);
    const bool upright = screen.y > screen.x;
    for (std::size_t a = 0; a < anchors.size() && a < groups_.size(); ++a) {
        engine::ScreenAnchor* anchor = anchors[a].Get();
        if (!anchor) continue;
        const Group& group = groups_[a];
        const Choice& choice = choices_[a];
        // The chosen index belongs to the list of the orientation just solved; the other
        // orientation gets its first place.
        const Place& wide = upright ? group.wide.front() : group.wide[static_cast<std::size_t>(choice.place)];
        const Place& tall = upright ? group.upright[static_cast<std::size_t>(choice.place)] : group.upright.front();
        anchor->side = wide.side;
        anchor->offsetPixels = wide.offsetPx;
        anchor->hasPortraitPlacement = true;
        anchor->portraitSide = tall.side;
        anchor->portraitOffsetPixels = tall.offsetPx;
        anchor->growth = choice.growth;
        anchor->Apply();
    }
}

void HudLayout::OnEnable() { Apply(); }

// Picks up a resized screen or a changed interface scale without anyone having to report it.
void HudLayout::OnLateFrame() { Apply(); }
