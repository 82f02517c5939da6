// Music and sound-effect switches; see SoundSettings.h.
#include "ui/SoundSettings.h"

#include "app/X.h"
#include "platform/scene_object.h"
#include "platform/ui/toggle_button.h"

// Flips the manager's flag first, then derives button, playback and stored settings from the new
// value, so they agree. A null toggle skips only the button.
void ToggleMusic(X& x, engine::ToggleButton* toggle) {
    x.music = !x.music;
    if (toggle) toggle->SetOn(x.music);
    if (x.music)
        x.ResumeMusic();
    else
        x.StopMusic();
    x.SaveSettings();
}

void ToggleSounds(X& x, engine::ToggleButton* toggle) {
    x.sounds = !x.sounds;
    if (toggle) toggle->SetOn(x.sounds);
    ApplySoundsSetting(x);
    x.SaveSettings();
}

void ApplySoundsSetting(X& x) {
    // With no root object, only the flag changes.
    if (engine::SceneObject* root = x.audioMiddlewareRoot.Get()) root->SetActive(x.sounds);
}
