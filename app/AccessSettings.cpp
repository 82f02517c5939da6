// AccessSettings: loading, saving and the display scale.
#include "app/AccessSettings.h"

#include <algorithm>

#include "app/ProfileKeys.h"
#include "app/X.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace keys = profile_keys;

// Reads the access settings from the preference store, writes them back under the same keys, and
// hands the display scale to the device. The switches are stored as 1 or 0, and any other number
// loads as off. NextScale relies on kScales being in ascending order: 100 gives 125, while 150
// finds nothing larger and goes round to 100.
int AccessSettings::NextScale(int percent) {
    for (int s : kScales)
        if (s > percent) return s;
    return kScales.front();
}

void AccessSettings::Load(engine::PreferenceStore& prefs) {
    calm = prefs.GetInt(keys::kCalm, 0) == 1;
    colourSafe = prefs.GetInt(keys::kColourSafe, 0) == 1;
    captions = prefs.GetInt(keys::kCaptions, 0) == 1;
    const int scale = prefs.GetInt(keys::kInterfaceScale, 100);
    // A stored scale outside kScales, say 110, becomes 100.
    interfaceScale = std::find(kScales.begin(), kScales.end(), scale) != kScales.end() ? scale : 100;
    controls.Load(prefs);
}

void AccessSettings::Save(engine::PreferenceStore& prefs) const {
    prefs.SetInt(keys::kCalm, calm ? 1 : 0);
    prefs.SetInt(keys::kColourSafe, colourSafe ? 1 : 0);
    prefs.SetInt(keys::kCaptions, captions ? 1 : 0);
    prefs.SetInt(keys::kInterfaceScale, interfaceScale);
    controls.Save(prefs);
}

void AccessSettings::ApplyScale(engine::Scene& scene) const {
    // Percent becomes a factor: 125 gives 1.25.
    scene.GetDevice().interfaceScale = static_cast<float>(interfaceScale) / 100.0f;
}

const AccessSettings& AccessSettings::Of(engine::Scene& scene) {
    static const AccessSettings defaults;
    if (X* x = X::Instance(scene)) return x->access;
    return defaults;
}
