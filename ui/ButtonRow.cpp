// ButtonRow: the centred row of active buttons.
#include "ui/ButtonRow.h"

#include <vector>

#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_camera.h"

// Measures the children whose own active flag is set, then places them from left to right so that
// the row's middle falls on local x 0. Enabling and each late frame run the same pass, so a button
// shown, hidden or resized needs no extra call.
const engine::ClassInfo& ButtonRow::StaticClass() {
    static const auto info = engine::DescribeClass<ButtonRow, engine::Component>("ButtonRow", [](auto& c) {
        c.Operation("Apply", &ButtonRow::Apply);
    });
    return info;
}

void ButtonRow::Apply() {
    std::vector<std::pair<engine::SceneObject*, float>> row;
    float total = 0;
    for (engine::SceneObject* child : Object().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* sprite = child->GetComponent<engine::Sprite>();
        const float width = sprite ? sprite->DrawnSizePixels().x : 0.0f;
        if (!row.empty()) total += spacingPixels;
        total += width;
        row.emplace_back(child, width);
    }
    // Widths 100 and 60 with spacing 24 total 184: left starts at -92, and the centres fall at -42
    // and 62 pixels before the division into units.
    float left = -total / 2;
    for (auto [child, width] : row) {
        engine::Transform& t = child->GetTransform();
        const engine::Vec3 p = t.LocalPosition();
        const float x = (left + width / 2) / engine::kUIPixelsPerUnit;
        if (p.x != x) t.SetLocalPosition({x, p.y, p.z});
        left += width + spacingPixels;
    }
}

void ButtonRow::OnEnable() { Apply(); }

void ButtonRow::OnLateFrame() { Apply(); }
