// The stat figures of a car of the garage as the run reads them: default
// level of speed, handling and nitro before any upgrade, and the highest
// level upgrades can reach. They live on the PlayerCar component of each
// garage car template, which the manager builds once at boot and keeps in
// playerPrefabCars; the run turns default + upgrades into driving values.
// The garage's PlayerCar hands them over through CarModelStatsSource, so the
// cars need nothing of garage/.
#pragma once

#include "app/X.h"

struct CarModelStats {
    int defaultSpeed = 1;
    int defaultHandling = 1;
    int defaultNitro = 1;
    int maxSpeed = 1;
    int maxHandling = 1;
    int maxNitro = 1;
};

// A car model that knows its stat figures (the garage's PlayerCar).
class CarModelStatsSource {
public:
    virtual CarModelStats ModelStats() const = 0;

protected:
    ~CarModelStatsSource() = default;
};

// The figures of car number `car` from its garage model. A car without one
// (no manager, a number outside 0 to 11, a template slot without a model)
// gets the lowest levels, 1, so a run can still start.
inline CarModelStats CarModelStatsOf(const X* app, int car) {
    const CarModelStatsSource* model = app ? app->PlayerPrefabCar<CarModelStatsSource>(car) : nullptr;
    if (!model) return {};
    return model->ModelStats();
}
