// WebGL_Control: stopping and resuming with the browser window's focus.
#include "ui/WebGL_Control.h"

#include "app/X.h"
#include "platform/scene.h"
#include "ui/SoundSettings.h"

// Both handlers share canChangeMusic: blur sets it only when it stops the music itself, and focus
// resumes music only if it is set, then clears it, so music that was already off stays off.
const engine::ClassInfo& WebGL_Control::StaticClass() {
    static const auto info = engine::DescribeClass<WebGL_Control, engine::Component>("WebGL_Control", [](auto& c) {
        c.Operation("BrowserBlur", &WebGL_Control::BrowserBlur);
        c.Operation("BrowserFocus", &WebGL_Control::BrowserFocus);
        c.Field("canChangeMusic", &WebGL_Control::canChangeMusic);
    });
    return info;
}

void WebGL_Control::BrowserBlur() {
    // The clock comes before the lookup of X, so it stops even in a scene that has none.
    GetScene().GetTime().SetTimeScale(0);
    X* x = X::Instance(GetScene());
    if (!x) return;
    if (x->music) {
        x->StopMusic();
        canChangeMusic = true;
    }
    if (engine::SceneObject* root = x->audioMiddlewareRoot.Get()) root->SetActive(false);
}

void WebGL_Control::BrowserFocus() {
    GetScene().GetTime().SetTimeScale(1);
    X* x = X::Instance(GetScene());
    if (!x) return;
    if (canChangeMusic) {
        x->ResumeMusic();
        canChangeMusic = false;
    }
    if (x->sounds) ApplySoundsSetting(*x);
}
