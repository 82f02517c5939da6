// LoadingHint: the hint text follows the manager's loading text.
#include "ui/LoadingHint.h"

#include "app/LoadingText.h"
#include "platform/scene.h"
#include "platform/ui/text_mesh.h"

// Keeps the view's text equal to the source's by comparing them when enabled and on every late
// frame.
const engine::ClassInfo& LoadingHint::StaticClass() {
    static const auto info = engine::DescribeClass<LoadingHint, engine::Component>("LoadingHint", [](auto&) {});
    return info;
}

void LoadingHint::Show() {
    const LoadingText* from = source.Get();
    engine::TextMesh* to = text.Get();
    // Does nothing while either handle has no target, and sets the text only when the words
    // differ.
    if (from && to && to->GetText() != from->Text()) to->SetText(from->Text());
}

void LoadingHint::OnEnable() { Show(); }

void LoadingHint::OnLateFrame() { Show(); }
