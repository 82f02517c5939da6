// LoadingHint: shows on the loading view the hint the application manager
// puts into its loading text, in the view's own text mesh.
#pragma once

#include "app/LoadingText.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class TextMesh;
}

class LoadingHint : public engine::Component {
    ENGINE_CLASS(LoadingHint)
public:
    engine::Handle<LoadingText> source;  // where the hint's words come from
    engine::Handle<engine::TextMesh> text;  // the text mesh that shows them

    // Copies the hint now (also done when enabled and every late frame).
    void Show();

    void OnEnable() override;
    void OnLateFrame() override;
};
