// TrafficSpawner: the traffic and the barriers of a run. By distance driven
// it sends one traffic car (or in the barrier modes now and then a barrier)
// three segment lengths ahead, with the interval between spawns shrinking
// toward the mode's floor (the rules themselves are in TrafficRules.h). The
// run controller owns it; the pools and the spawn distances the console
// shows are the controller's fields.
#pragma once

#include <vector>

#include "platform/template.h"

namespace engine {
class SceneObject;
}

class Barrier;
class Game;
class Wehicle;

class TrafficSpawner {
public:
    explicit TrafficSpawner(Game& game) : game_(game) {}

    // The pooled traffic cars, each of a template drawn from the list.
    void CreatePool();
    // The pooled barriers.
    void CreateBarrierPool();
    // A car of a template drawn from `templates`, under the run root, its
    // wheels set up and put away until it is spawned.
    static engine::SceneObject* CreatePooledCar(Game& game, const std::vector<engine::Template>& templates);

    // The spawn step of a frame.
    void Update();
    void AddTraffic();
    void AddBarrier();
    // A traffic car in that lane at that z, driving like the others; the
    // lane drawn next is not changed by it (the tutorial's cars).
    void AddInLane(int lane, float z);
    // A free traffic car drawn at random, or null (with a warning) when all
    // of them are on the road.
    Wehicle* DrawFreeCar();

    // Traffic cars farther ahead of the player than two segment lengths.
    int FrontTrafficCount() const;
    // Traffic cars on the road now (active pool entries).
    int ActiveCount() const;
    // Where new traffic appears: three segment lengths ahead of the camera.
    float SpawnZ() const;

private:
    Game& game_;                     // the run controller that owns this spawner
    float nextInterval_ = 0;         // distance between the last spawn event and the next, metres
    float sinceLastSpawn_ = 0;       // distance the player drove since the last spawn event, metres
    bool barrierDue_ = false;        // the next spawn event sets down a barrier
    int lastLane_ = 0;               // lane of the last traffic car spawned, 0 to 4
    std::vector<int> freeCars_;      // scratch: pool indexes of the cars off the road
    std::vector<Barrier*> freeBarriers_;  // scratch: the barriers off the road
};
