// Scene: the world of one engine instance. It owns the object tree and the
// services (time, input, physics, audio, preferences, log, random, device)
// and runs the frame.
//
// One frame, in this order:
//   1. input: clear one-frame states, let the input source poll;
//   2. time: frame time = min(real time, 1/3 s) × time scale;
//   3. first-frame callbacks of components that are due;
//   4. physics steps while the accumulated scaled time allows; each step:
//      physics-step callbacks, one fixed world step, contact and trigger callbacks;
//   5. per-frame callbacks;
//   6. routines resume;
//   7. late callbacks;
//   8. render (when a renderer is attached);
//   9. deferred destruction, children first.
// Components are called in creation order. Components added during a pass
// wait for the next frame's passes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/template.h"
#include "platform/time.h"

namespace engine {

class PhysicsWorld;
class Scene;

// Takes over the frames of a scene for a while (a replay viewer). The host
// still calls RunFrame once for every frame it shows, with the real time it
// took; the director runs the scene's own frames inside it (Scene::Step:
// none to hold the scene still, more than one to play faster, each with the
// real time it chooses), and the frame is drawn once after it. Focus and
// background changes of the window go to the director instead of the
// components; the scene passes on only those the director hands over.
class FrameDirector {
public:
    virtual ~FrameDirector() = default;
    virtual void RunShownFrame(Scene& scene, double realSeconds) = 0;
    virtual void OnLiveFocus(Scene& scene, bool focused) = 0;
    virtual void OnLivePause(Scene& scene, bool paused) = 0;
};

// Draws a frame; the window backend provides one, headless runs none.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(Scene& scene) = 0;
};

struct SceneServices {
    std::unique_ptr<PreferenceStore> prefs;  // in memory when not given
    std::unique_ptr<AudioBackend> audio;     // recording when not given
    std::unique_ptr<InputSource> input;      // none when not given
    std::unique_ptr<FrameRenderer> renderer; // none when not given
    Device device;
    std::uint64_t seed = 1;
};

class Scene {
public:
    static constexpr int kLayerCount = 32;

    explicit Scene(SceneServices services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- Objects ----
    // A new object, active, under `parent` (top level when null). Components
    // added to it outside a template get their creation callback at once.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds a template, places its root (local placement under the parent)
    // and parents it; then the tree's creation and enable callbacks run if
    // it is active in the hierarchy.
    SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame (disabled
    // first, then destroyed children first). Null is ignored.
    void Destroy(SceneObject* object);
    // Destroys at once; for teardown and tests, never inside a frame pass.
    void DestroyImmediate(SceneObject* object);

    // First object with this name that is active in the hierarchy, in creation order.
    SceneObject* Find(std::string_view name) const;
    // Live objects in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    std::vector<SceneObject*> RootObjects() const;
    // First component of type T (a class or an interface a component
    // implements), active and enabled ones first, then any live one.
    template <class T>
    T* FindComponent() const {
        const TypedComponents<T>& list = ListOf<T>();
        T* fallback = nullptr;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const Component* c = list.owners[i];
            if (c->destroyed_) continue;
            if (c->IsActiveAndEnabled()) return list.items[i];
            if (!fallback) fallback = list.items[i];
        }
        return fallback;
    }
    // The components of type T (a class or an interface a component
    // implements) in creation order, as in Components(): destroyed ones
    // stay until the end of the frame. The scene keeps one list per type
    // asked for and tests each component's type once, the first time a list
    // is asked for after the component came: a run has thousands of
    // components, and a type test of each one on every ask (the renderer
    // asks every frame) cost more than the rest of the frame's bookkeeping.
    template <class T>
    const std::vector<T*>& ComponentsOf() const {
        return ListOf<T>().items;
    }
    // The same, by class name (for the console and buttons).
    Component* FindComponentOfClass(std::string_view className) const;

    // ---- Layers ----
    // Index of a named layer, or -1.
    int LayerFromName(std::string_view name) const;
    // Names a layer (index 0 is "Default"); returns its index. An existing
    // name returns its index; -1 when all 32 are taken.
    int AddLayer(std::string_view name);
    std::string_view LayerName(int layer) const;

    // ---- Services ----
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Input& GetInput() { return input_; }
    PhysicsWorld& Physics() { return *physics_; }
    AudioBackend& Audio() { return *audio_; }
    PreferenceStore& Prefs() { return *prefs_; }
    Log& GetLog() { return log_; }
    Random& GetRandom() { return random_; }
    Device& GetDevice() { return device_; }
    RoutineScheduler& Routines() { return routines_; }
    RenderSettings& GetRenderSettings() { return renderSettings_; }
    void SetInputSource(std::unique_ptr<InputSource> source) { inputSource_ = std::move(source); }
    // Puts `source` in and hands back the one it replaces (still alive, so a
    // host that feeds it keeps feeding it).
    std::unique_ptr<InputSource> ReplaceInputSource(std::unique_ptr<InputSource> source) {
        std::swap(inputSource_, source);
        return source;
    }
    // The same for the preference store; null is refused (the old store is
    // handed back and stays).
    std::unique_ptr<PreferenceStore> ReplacePrefs(std::unique_ptr<PreferenceStore> prefs) {
        if (prefs) std::swap(prefs_, prefs);
        return prefs;
    }
    InputSource* GetInputSource() { return inputSource_.get(); }
    void SetRenderer(std::unique_ptr<FrameRenderer> renderer) { renderer_ = std::move(renderer); }
    FrameRenderer* Renderer() { return renderer_.get(); }

    // ---- Frame ----
    // Runs one frame that took `realSeconds` of wall time (with a director,
    // what it runs; see FrameDirector).
    void RunFrame(double realSeconds);
    // A director's frame: everything of a frame but drawing it.
    void Step(double realSeconds);
    // Null ends the direction. The director must outlive its direction.
    void SetFrameDirector(FrameDirector* director) { director_ = director; }
    FrameDirector* GetFrameDirector() const { return director_; }
    // Application pause / resume and focus, delivered to every live
    // component (to the director instead, while there is one).
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    // Delivered to the components whether a director runs the frames or not
    // (a replay's recorded changes).
    void PassApplicationPaused(bool paused);
    void PassApplicationFocused(bool focused);
    bool ApplicationPaused() const { return appPaused_; }
    bool ApplicationFocused() const { return appFocused_; }

    // Components in creation order (destroyed ones leave at the end of the frame).
    const std::vector<Component*>& Components() const { return components_; }

private:
    friend class SceneObject;
    friend class Component;

    // One type's list: its components, the same as Component pointers (an
    // interface type is not one), and how far into components_ it is tested.
    struct ComponentList {
        virtual ~ComponentList() = default;
        // Drops the destroyed components (owners and items in step).
        virtual void DropDestroyed() = 0;
        std::vector<Component*> owners;
        std::size_t tested = 0;
        // The answer for each component class met so far: a type test of
        // the same class always gives the same answer, and the full test
        // compares class names along the whole class chain.
        std::unordered_map<const std::type_info*, bool> classIsType;
    };
    template <class T>
    struct TypedComponents final : ComponentList {
        std::vector<T*> items;
        void DropDestroyed() override {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < owners.size(); ++i) {
                if (owners[i]->destroyed_) continue;
                owners[kept] = owners[i];
                items[kept] = items[i];
                ++kept;
            }
            owners.resize(kept);
            items.resize(kept);
        }
    };
    // A distinct address per type, to find its list without hashing names.
    template <class T>
    struct TypeKey {
        static inline const char key = 0;
    };
    template <class T>
    TypedComponents<T>& ListOf() const {
        const void* key = &TypeKey<T>::key;
        TypedComponents<T>* list = nullptr;
        for (const auto& [k, l] : componentLists_)
            if (k == key) {
                list = static_cast<TypedComponents<T>*>(l.get());
                break;
            }
        if (!list) {
            auto made = std::make_unique<TypedComponents<T>>();
            list = made.get();
            componentLists_.emplace_back(key, std::move(made));
        }
        for (; list->tested < components_.size(); ++list->tested) {
            Component* c = components_[list->tested];
            auto [verdict, met] = list->classIsType.try_emplace(&typeid(*c), false);
            // A class met before that is not a T needs no test at all.
            T* t = met || verdict->second ? dynamic_cast<T*>(c) : nullptr;
            if (met) verdict->second = t != nullptr;
            if (!t) continue;
            list->owners.push_back(c);
            list->items.push_back(t);
        }
        return *list;
    }

    void Register(Component& c);
    void OnAttached(SceneObject& o, Component& c);
    void Activate(SceneObject& o);
    void Deactivate(SceneObject& o);
    void CreateAndEnable(Component& c);
    void SendEnable(Component& c);
    void SendDisable(Component& c);
    void RunFirstFrames();
    template <class Fn>
    void ForEachRunning(const std::vector<Component*>& components, Fn fn);
    void FlushDestroyQueue();
    void DestroyNow(SceneObject& o);
    void ReleaseDestroyed();
    void MarkDestroyRequested(SceneObject& o);
    void FinishConstruction();
    // A frame's input, time, physics, callbacks and routines.
    void RunPasses(double realSeconds);

    Log log_;
    Time time_;
    Input input_;
    Random random_;
    Device device_;
    RoutineScheduler routines_{time_};
    RenderSettings renderSettings_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<InputSource> inputSource_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<PhysicsWorld> physics_;
    FrameDirector* director_ = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    // The components whose class has frame callbacks, in creation order:
    // the first-frame pass walks these (it also starts the components that
    // only have one of the other callbacks).
    std::vector<Component*> frameComponents_;
    // The per-type lists asked for so far (see ComponentsOf).
    mutable std::vector<std::pair<const void*, std::unique_ptr<ComponentList>>> componentLists_;
    std::vector<ComponentList*> listsByTested_;  // scratch of ReleaseDestroyed
    // Of those, the ones with a physics-step, per-frame or late callback,
    // in creation order: each of those passes walks only its own list.
    std::vector<Component*> stepComponents_;
    std::vector<Component*> updateComponents_;
    std::vector<Component*> lateComponents_;
    // Set when a component with frame callbacks is enabled before it has
    // started: only then can one be waiting for its first frame, so the
    // first-frame pass has nothing to look for while it is clear.
    bool firstFramesDue_ = false;
    bool hasDestroyed_ = false;  // objects marked dead wait for ReleaseDestroyed
    std::vector<SceneObject*> destroyQueue_;
    std::array<std::string, kLayerCount> layerNames_;
    int constructionDepth_ = 0;
    std::vector<SceneObject*> underConstruction_;  // created by builders still running
    bool appPaused_ = false;
    bool appFocused_ = true;
};

}  // namespace engine
