// Scene: object creation and destruction, the lifecycle callbacks and the
// frame loop. The order of the frame is written down in scene.h.
#include "platform/scene.h"

#include <algorithm>

#include "platform/memory_prefs.h"
#include "platform/physics.h"
#include "platform/prefs.h"

namespace engine {

Scene::Scene(SceneServices services)
    : random_(services.seed),
      device_(std::move(services.device)),
      prefs_(std::move(services.prefs)),
      audio_(std::move(services.audio)),
      inputSource_(std::move(services.input)),
      renderer_(std::move(services.renderer)) {
    if (!prefs_) prefs_ = std::make_unique<MemoryPreferenceStore>();
    // The recorder tells of undefined events in the scene's log, as a device backend does in its host's.
    if (!audio_) audio_ = CreateRecordingAudio(&log_);
    layerNames_[0] = "Default";
    physics_ = CreatePhysicsWorld(*this);
}

Scene::~Scene() {
    // Tear the tree down while the services still exist: components
    // unregister from physics and audio in their disable callbacks.
    routines_.StopAll();
    for (SceneObject* root : RootObjects()) DestroyImmediate(root);
    objects_.clear();
    components_.clear();
    frameComponents_.clear();
    componentLists_.clear();
    stepComponents_.clear();
    updateComponents_.clear();
    lateComponents_.clear();
    physics_.reset();
}

// ---- Objects ----

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject* o = objects_.back().get();
    o->constructing_ = constructionDepth_ > 0;
    if (o->constructing_) underConstruction_.push_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->AddChild(o);
    }
    if (!o->constructing_ && (!parent || parent->activeInHierarchy_)) o->activeInHierarchy_ = true;
    return o;
}

SceneObject* Scene::Instantiate(const Template& t, SceneObject* parent) {
    return Instantiate(t, Vec3{}, Quat{}, parent);
}

SceneObject* Scene::Instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
    ++constructionDepth_;
    SceneObject* root = CreateObject(t.name, nullptr);
    if (t.build) t.build(*root);
    root->name_ = t.name + "(Clone)";
    root->parent_ = parent;
    if (parent) parent->AddChild(root);
    root->transform_.SetLocalPositionAndRotation(position, rotation);
    --constructionDepth_;
    // A template that instantiates another finishes the whole tree when the
    // outermost build returns.
    if (constructionDepth_ == 0) FinishConstruction();
    return root;
}

void Scene::FinishConstruction() {
    std::vector<SceneObject*> built;
    built.swap(underConstruction_);
    for (SceneObject* o : built) o->constructing_ = false;
    // Creation order: parents before their children, so each Activate call
    // covers a whole subtree and the later children find themselves active.
    for (SceneObject* o : built) {
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        if (o->activeSelf_ && parentActive && !o->activeInHierarchy_) Activate(*o);
    }
}

void Scene::MarkDestroyRequested(SceneObject& o) {
    o.destroyRequested_ = true;
    for (SceneObject* c : o.children_) MarkDestroyRequested(*c);
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroyRequested_) return;
    MarkDestroyRequested(*object);
    destroyQueue_.push_back(object);
}

void Scene::DestroyImmediate(SceneObject* object) {
    if (!object || object->dead_) return;
    if (object->activeInHierarchy_) Deactivate(*object);
    DestroyNow(*object);
    ReleaseDestroyed();
}

void Scene::DestroyNow(SceneObject& o) {
    // Children first, last child first, so that each parent sees its
    // children gone before its own components are destroyed.
    while (!o.children_.empty()) DestroyNow(*o.children_.back());
    for (auto it = o.components_.rbegin(); it != o.components_.rend(); ++it) {
        Component& c = **it;
        if (c.enableSent_) SendDisable(c);
        routines_.StopHostedBy(c);
        if (c.created_) c.OnDestroy();
        c.destroyed_ = true;
    }
    if (o.parent_) o.parent_->RemoveChild(&o);
    o.parent_ = nullptr;
    // The memory goes in one sweep afterwards (ReleaseDestroyed): a root
    // switch destroys thousands of objects, and finding each one in the
    // scene's lists would cost the square of that.
    o.dead_ = true;
    hasDestroyed_ = true;
}

void Scene::ReleaseDestroyed() {
    if (!hasDestroyed_) return;
    hasDestroyed_ = false;
    // One pass drops the destroyed components and moves each type list's
    // tested mark to where its component went (the lists in the order of
    // their marks, so each mark is met on the way).
    listsByTested_.clear();
    for (const auto& entry : componentLists_) listsByTested_.push_back(entry.second.get());
    std::sort(listsByTested_.begin(), listsByTested_.end(),
              [](const ComponentList* a, const ComponentList* b) { return a->tested < b->tested; });
    std::size_t next = 0, kept = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        for (; next < listsByTested_.size() && listsByTested_[next]->tested == i; ++next)
            listsByTested_[next]->tested = kept;
        if (!components_[i]->destroyed_) components_[kept++] = components_[i];
    }
    for (; next < listsByTested_.size(); ++next) listsByTested_[next]->tested = kept;
    components_.resize(kept);
    for (ComponentList* list : listsByTested_) list->DropDestroyed();
    const auto destroyed = [](const Component* c) { return c->destroyed_; };
    std::erase_if(frameComponents_, destroyed);
    std::erase_if(stepComponents_, destroyed);
    std::erase_if(updateComponents_, destroyed);
    std::erase_if(lateComponents_, destroyed);
    std::erase_if(objects_, [](const auto& p) { return p->dead_; });  // deletes them and their components
}

void Scene::FlushDestroyQueue() {
    // Destruction callbacks may destroy more; keep going until it is empty.
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(destroyQueue_);
        for (SceneObject* o : batch) {
            // An object destroyed with a destroyed ancestor is already gone
            // (its memory lives on until the sweep below).
            if (o->dead_) continue;
            if (o->activeInHierarchy_) Deactivate(*o);
            DestroyNow(*o);
        }
    }
    ReleaseDestroyed();
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->dead_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->dead_) roots.push_back(o.get());
    return roots;
}

Component* Scene::FindComponentOfClass(std::string_view className) const {
    Component* fallback = nullptr;
    for (Component* c : components_) {
        if (c->destroyed_ || !c->Class().IsA(className)) continue;
        if (c->IsActiveAndEnabled()) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

// ---- Layers ----

int Scene::LayerFromName(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return i;
    return -1;
}

int Scene::AddLayer(std::string_view name) {
    if (int existing = LayerFromName(name); existing >= 0) return existing;
    for (int i = 1; i < kLayerCount; ++i)
        if (layerNames_[i].empty()) {
            layerNames_[i] = std::string(name);
            return i;
        }
    return -1;
}

std::string_view Scene::LayerName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return {};
    return layerNames_[layer];
}

// ---- Lifecycle ----

void Scene::Register(Component& c) {
    components_.push_back(&c);
    if (c.frameCallbacks_) frameComponents_.push_back(&c);
    if (c.frameCallbacks_ & kPhysicsStepPass) stepComponents_.push_back(&c);
    if (c.frameCallbacks_ & kUpdatePass) updateComponents_.push_back(&c);
    if (c.frameCallbacks_ & kLatePass) lateComponents_.push_back(&c);
}

void Scene::OnAttached(SceneObject& o, Component& c) {
    Register(c);
    if (o.activeInHierarchy_) CreateAndEnable(c);
}

void Scene::CreateAndEnable(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    if (c.enabled_ && c.object_->activeInHierarchy_ && !c.enableSent_) SendEnable(c);
}

void Scene::SendEnable(Component& c) {
    if (c.enableSent_) return;
    c.enableSent_ = true;
    if (c.frameCallbacks_ && !c.started_) firstFramesDue_ = true;
    c.OnEnable();
}

void Scene::SendDisable(Component& c) {
    if (!c.enableSent_) return;
    c.enableSent_ = false;
    c.OnDisable();
}

void Scene::Activate(SceneObject& o) {
    o.activeInHierarchy_ = true;
    // Index loops: a callback may add components or children; those added
    // here are activated by their own creation.
    for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i)
        CreateAndEnable(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size() && o.activeInHierarchy_; ++i) {
        SceneObject& child = *o.children_[i];
        if (child.activeSelf_ && !child.activeInHierarchy_ && !child.constructing_) Activate(child);
    }
}

void Scene::Deactivate(SceneObject& o) {
    o.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < o.components_.size() && !o.activeInHierarchy_; ++i) {
        Component& c = *o.components_[i];
        SendDisable(c);
        routines_.StopHostedBy(c);
    }
    for (std::size_t i = 0; i < o.children_.size() && !o.activeInHierarchy_; ++i) {
        SceneObject& child = *o.children_[i];
        if (child.activeInHierarchy_) Deactivate(child);
    }
}

void Scene::RunFirstFrames() {
    if (!firstFramesDue_) return;
    // Enabling a component during this pass sets it again, for the next frame.
    firstFramesDue_ = false;
    const std::size_t count = frameComponents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = frameComponents_[i];
        if (c && !c->started_ && c->enableSent_) {
            c->started_ = true;
            c->OnFirstFrame();
        }
    }
}

// ---- Frame ----

// Calls `fn` on each component of the list that existed when the pass began
// and is active, enabled and started when its turn comes.
template <class Fn>
void Scene::ForEachRunning(const std::vector<Component*>& components, Fn fn) {
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c->started_ || !c->enabled_) continue;
        const SceneObject* o = c->object_;
        if (o && o->activeInHierarchy_ && !o->destroyRequested_) fn(*c);
    }
}

void Scene::RunFrame(double realSeconds) {
    if (director_)
        director_->RunShownFrame(*this, realSeconds);
    else
        RunPasses(realSeconds);
    if (renderer_) renderer_->Render(*this);
    FlushDestroyQueue();
}

void Scene::Step(double realSeconds) {
    RunPasses(realSeconds);
    FlushDestroyQueue();
}

void Scene::RunPasses(double realSeconds) {
    input_.BeginFrame();
    if (inputSource_) inputSource_->Poll(input_);

    const int steps = time_.BeginFrame(realSeconds);
    RunFirstFrames();

    for (int s = 0; s < steps; ++s) {
        time_.BeginPhysicsStep();
        ForEachRunning(stepComponents_, [](Component& c) { c.OnPhysicsStep(); });
        physics_->Step(time_.PhysicsStep());
    }
    time_.EndPhysicsPhase();

    ForEachRunning(updateComponents_, [](Component& c) { c.OnFrame(); });
    routines_.ResumeDue();
    ForEachRunning(lateComponents_, [](Component& c) { c.OnLateFrame(); });
}

void Scene::SetApplicationPaused(bool paused) {
    if (director_)
        director_->OnLivePause(*this, paused);
    else
        PassApplicationPaused(paused);
}

void Scene::SetApplicationFocused(bool focused) {
    if (director_)
        director_->OnLiveFocus(*this, focused);
    else
        PassApplicationFocused(focused);
}

void Scene::PassApplicationPaused(bool paused) {
    appPaused_ = paused;
    audio_->SetPaused(paused || !appFocused_);
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c->created_ && !c->destroyed_) c->OnApplicationPause(paused);
}

void Scene::PassApplicationFocused(bool focused) {
    appFocused_ = focused;
    audio_->SetPaused(appPaused_ || !appFocused_);
    if (!focused) input_.ReleaseAll();
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c->created_ && !c->destroyed_) c->OnApplicationFocus(focused);
}

}  // namespace engine
