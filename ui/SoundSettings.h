// The music and sound-effect switches that the run's pause window and the
// garage's settings panel share. Each flips the setting on the manager,
// makes it heard at once (the music stops or resumes; the audio event root
// goes off or on with the sound effects), shows the new state on its toggle
// button and stores the settings right away.
#pragma once

namespace engine {
class ToggleButton;
}

class X;

void ToggleMusic(X& x, engine::ToggleButton* toggle);
void ToggleSounds(X& x, engine::ToggleButton* toggle);
// The audio event root active exactly when sound effects are on.
void ApplySoundsSetting(X& x);
