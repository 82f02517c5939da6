// TextBadge: the backing follows its text.
#include "ui/TextBadge.h"

#include "platform/scene.h"
#include "platform/ui/text_mesh.h"

// Compares text and backing once per frame in the late callback, and does nothing while either
// handle is empty.
const engine::ClassInfo& TextBadge::StaticClass() {
    static const auto info = engine::DescribeClass<TextBadge, engine::Component>("TextBadge", [](auto&) {});
    return info;
}

void TextBadge::OnLateFrame() {
    engine::SceneObject* shown = badge.Get();
    const engine::TextMesh* t = text.Get();
    if (!shown || !t) return;
    const bool wanted = !t->GetText().empty();
    // Switches only on a change, not every frame.
    if (shown->ActiveSelf() != wanted) shown->SetActive(wanted);
}
