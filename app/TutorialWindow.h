// TutorialWindow: a tutorial window as the manager opens it. The manager
// builds the window from its template and hands it the tutorial to show
// (and the ones to chain after it); the window itself lives in ui/.
#pragma once

#include <vector>

#include "app/TutorialProperties.h"

class TutorialWindow {
public:
    // Shows `props`, then each of `chain` in turn (none: `props` alone).
    virtual void ShowTutorial(const TutorialProperties& props, const std::vector<TutorialProperties>* chain) = 0;

protected:
    ~TutorialWindow() = default;
};
