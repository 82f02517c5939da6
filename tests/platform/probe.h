// A probe component that writes every callback it receives into a shared
// journal, so tests can check the lifecycle and frame order.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Probe : public engine::Component {
public:
    Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnLateFrame() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "focus" : "blur"); }

private:
    void Note(const char* what) { journal_.push_back(tag_ + ":" + what); }
    Journal& journal_;
    std::string tag_;
};

// Entries of a journal that belong to one kind, in order ("frame", "step"...).
inline Journal Only(const Journal& j, const std::string& what) {
    Journal out;
    for (const auto& e : j)
        if (e.size() > what.size() && e.compare(e.size() - what.size(), what.size(), what) == 0 &&
            e[e.size() - what.size() - 1] == ':')
            out.push_back(e);
    return out;
}

}  // namespace enginetest
