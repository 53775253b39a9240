/*
 * Owns the objects of the active scene and of a second scene that outlives scene loads, and runs
 * the hooks of their components. A component passes from Awaken to Enable, which queues its Start;
 * RunStarts then enters it in the update lists that RunUpdates and RunLateUpdates walk.
 * Destruction is normally queued and carried out by ProcessDestroys, which also closes the gaps in
 * those lists. Nearly every hook may delete, create or deactivate objects, so the loops hold Ref
 * handles and test them again after a call. Scene loads replace the active scene through the same
 * destroy and activation paths.
 */
#include "platform/internal/world.h"

#include <algorithm>

#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/sequence.h"
#include "platform/transform.h"

namespace engine {
namespace {

World* g_world = nullptr;
// Hooks may create objects while others are torn down; a bounded number of sweeps ends that.
constexpr int kMaxSweeps = 16;

}  // namespace

// The active scene takes the first handle and the survivors the next. LoadSceneNow draws on the
// same counter, so a reloaded scene gets a new handle even under the same name.
World::World() : active_(std::make_unique<Scene>()) {
  active_->name = "Untitled";
  active_->handle = nextSceneHandle_++;
  active_->isLoaded = true;
  survivors_.name = "DontDestroyOnLoad";
  survivors_.handle = nextSceneHandle_++;
  survivors_.isLoaded = true;
}

World::~World() {
  // Runs before g_world is cleared, so hooks called during the teardown can still reach this world
  // through Current() if it is the installed one.
  DestroyEverything();
  if (g_world == this) g_world = nullptr;
}

// Needs an installed world, since the pointer is dereferenced unchecked; TryCurrent is the form
// that may return null.
World& World::Current() { return *g_world; }
World* World::TryCurrent() { return g_world; }
// Returns the world that was installed before, so a caller can put it back; ownership of neither
// world changes here.
World* World::Install(World* world) { return std::exchange(g_world, world); }

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  // Active roots come first, then the survivors. The result is a snapshot of raw pointers and does
  // not follow later tree edits.
  out.reserve(active_->roots.size() + survivors_.roots.size());
  for (const auto& r : active_->roots) out.push_back(r.get());
  for (const auto& r : survivors_.roots) out.push_back(r.get());
  return out;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : roots) out.push_back(r.get());
  return out;
}

// ---- tree edits ------------------------------------------------------------------------------

void World::AddRoot(std::unique_ptr<GameObject> object, Scene* scene) {
  // A null scene means the active one.
  Scene* target = scene != nullptr ? scene : active_.get();
  object->parent_ = nullptr;
  object->scene_ = target;
  target->roots.push_back(std::move(object));
  ++GameObject::treeVersion_;
  ++GameObject::namesVersion_;
}

// Takes the object, with its subtree, out of its parent's children or its scene's roots and hands
// ownership to the caller. The result is null when the list does not hold it; dropping a non-null
// result deletes the object.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
  auto& list = object.parent_ != nullptr ? object.parent_->children_ : object.scene()->roots;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == list.end()) return nullptr;
  // Ownership moves out before the erase, because erasing a slot that still held the object would
  // delete it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  ++GameObject::treeVersion_;
  owned->parent_ = nullptr;
  owned->scene_ = nullptr;
  return owned;
}

// A child is cut from its parent and becomes a root of its own among the survivors, bringing its
// descendants along.
void World::MoveToSurvivors(GameObject& object) {
  if (object.scene_ == &survivors_) return;
  auto owned = Detach(object);
  if (owned) AddRoot(std::move(owned), &survivors_);
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::Awaken(Component& c) {
  if (c.awoken_) return;
  // Set before the hook, so an Awake that leads back here does not run a second time.
  c.awoken_ = true;
  c.Awake();
}

void World::Enable(Component& c) {
  // enabledCalled_ pairs the hooks: OnEnable cannot repeat until Disable has cleared the flag, and
  // a component marked for destruction is not enabled again.
  if (c.enabledCalled_ || !c.enabled_ || c.destroying_) return;
  c.enabledCalled_ = true;
  // Start is queued at most once at a time: switching a component off and on before RunStarts adds
  // no second entry. The entry is made before OnEnable, as that hook may delete the component.
  if (!c.started_ && !c.startQueued_ && !c.IsTransform()) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
  c.OnEnable();
}

void World::Disable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

// While hooks are blocked nothing happens here; LoadSceneNow makes up for it with
// RunActivationHooks. Awake runs even for a component that is switched off, whereas Enable checks
// enabled_ itself.
void World::ComponentAdded(Component& c) {
  if (HooksBlocked() || !c.gameObject_->activeInHierarchy_) return;
  Ref<Component> alive(&c);
  Awaken(c);
  // Awake may have deleted the component or deactivated its object, and either one cancels the
  // OnEnable.
  if (alive && c.gameObject_->activeInHierarchy_) Enable(c);
}

// Lists parents before their children, depth first. Entries are Refs, so an object deleted by a
// later hook reads as null instead of dangling.
void World::CollectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&root);
  for (auto& child : root.children_) CollectSubtree(*child, out);
}

void World::ActivationChanged(GameObject& object) {
  // Flags first, for the whole subtree, so hooks see the final state of their neighbours.
  std::vector<Ref<GameObject>> subtree;
  // Holds the old flags, so that only objects whose effective state changed get hooks. Switching
  // off a parent with one active and one inactive child gives before = 1,1,0 and now 0,0,0: the
  // second child is skipped.
  std::vector<bool> before;
  CollectSubtree(object, subtree);
  before.reserve(subtree.size());
  for (auto& go : subtree) before.push_back(go->activeInHierarchy_);
  object.RefreshActiveInHierarchy();
  // With hooks blocked the flags are still brought up to date; only the calls are left out.
  if (HooksBlocked()) return;
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    GameObject* go = subtree[i].Get();
    if (go == nullptr || go->activeInHierarchy_ == before[i]) continue;
    // Index loops: hooks may add components to their own object.
    for (std::size_t k = 0; k < go->components_.size(); ++k) {
      Component& c = *go->components_[k];
      if (go->activeInHierarchy_) {
        Ref<Component> alive(&c);
        Awaken(c);
        if (alive && go->activeInHierarchy_) Enable(c);
      } else {
        Disable(c);
        // Sequences stop when the object goes inactive, even for a component that was already
        // switched off. EnabledChanged does not stop them when only the component is disabled.
        SequenceScheduler::Current().StopAll(&c);
      }
      // A hook may have deleted the object, and the loop condition would read its component list
      // again.
      if (!subtree[i]) break;
    }
  }
}

void World::EnabledChanged(Component& c) {
  // Expects enabled_ to hold the new value already. On an inactive object nothing runs now;
  // ActivationChanged catches up when the object becomes active.
  if (HooksBlocked() || !c.gameObject_->activeInHierarchy_ || c.destroying_) return;
  if (c.enabled_) {
    Ref<Component> alive(&c);
    Awaken(c);
    if (alive) Enable(c);
  } else {
    Disable(c);
  }
}

// Gives a freshly built subtree the hooks held back while it was built. Each component gets Awake
// and then OnEnable before the next one is touched, so an OnEnable can run before a later
// component's Awake. Components that hooks add meanwhile have been through ComponentAdded, and the
// flags in Awaken and Enable keep them from running twice.
void World::RunActivationHooks(GameObject& root) {
  std::vector<Ref<GameObject>> subtree;
  CollectSubtree(root, subtree);
  for (auto& ref : subtree) {
    for (std::size_t k = 0; ref && k < ref->components_.size(); ++k) {
      GameObject* go = ref.Get();
      // Tested for every component, since a hook may switch the object off halfway; the rest wait
      // for ActivationChanged.
      if (!go->activeInHierarchy_) break;
      Component& c = *go->components_[k];
      Ref<Component> alive(&c);
      Awaken(c);
      if (alive && go->activeInHierarchy_) Enable(c);
    }
  }
}

// ---- destruction -----------------------------------------------------------------------------

void World::QueueDestroy(GameObject& object) {
  // Marking the whole subtree at once stops its updates and enabling before ProcessDestroys
  // deletes it. It also means a child queued after its parent returns here and adds no second
  // entry.
  if (object.destroying_) return;
  object.Walk(
      [](GameObject& go) {
        go.destroying_ = true;
        for (auto& c : go.components_) c->destroying_ = true;
        return true;
      },
      true);
  destroyObjects_.emplace_back(&object);
}

void World::QueueDestroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  destroyComponents_.emplace_back(&component);
}

void World::DestroyNow(GameObject& object) {
  const Ref<GameObject> self(&object);  // a hook below may delete it first
  std::vector<Ref<GameObject>> subtree;
  CollectSubtree(object, subtree);
  // DestroyRoots arrives here without QueueDestroy, so the marks are set here too; they keep
  // Enable from reviving anything while the hooks run.
  for (auto& ref : subtree) {
    ref->destroying_ = true;
    for (auto& c : ref->components_) c->destroying_ = true;
  }
  // OnDisable for whatever is live, then OnDestroy for whatever was awoken.
  for (auto& ref : subtree)
    for (std::size_t k = 0; ref && k < ref->components_.size(); ++k) {
      Component& c = *ref->components_[k];
      Disable(c);
      SequenceScheduler::Current().StopAll(&c);
    }
  for (auto& ref : subtree)
    for (std::size_t k = 0; ref && k < ref->components_.size(); ++k) {
      Component& c = *ref->components_[k];
      // Stops what was started since the first pass, for instance by another component's
      // OnDisable.
      SequenceScheduler::Current().StopAll(&c);
      if (c.awoken_) {
        // Cleared before the call, so a nested destruction does not run OnDestroy again.
        c.awoken_ = false;
        c.OnDestroy();
      }
    }
  if (!self) return;
  // The object leaves the tree before its destructor runs, so no list is in the middle of an erase
  // while the subtree is deleted.
  std::unique_ptr<GameObject> owned = Detach(object);
  owned.reset();
}

void World::DestroyComponentNow(Component& c) {
  const Ref<Component> alive(&c);  // its hooks may delete its object, and it with it
  Disable(c);
  if (!alive) return;
  SequenceScheduler::Current().StopAll(&c);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  if (!alive) return;
  auto& list = c.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // The list owns the component, so this erase deletes it and c must not be used afterwards.
    list.erase(it);
    ++GameObject::componentsVersion_;
  }
}

void World::ComponentDeleted(Component& c) {
  // A slot is the component's index in the list, or -1 when it is not listed. The place is emptied
  // instead of erased, because RunHook may be walking the list and the other components' slots
  // must stay right.
  if (c.updateSlot_ >= 0 && static_cast<std::size_t>(c.updateSlot_) < updateList_.size()) {
    updateList_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
    updateListHoles_ = true;
  }
  c.updateSlot_ = -1;
  if (c.lateSlot_ >= 0 && static_cast<std::size_t>(c.lateSlot_) < lateList_.size()) {
    lateList_[static_cast<std::size_t>(c.lateSlot_)] = nullptr;
    updateListHoles_ = true;
  }
  c.lateSlot_ = -1;
  if (!c.sequences_.empty()) SequenceScheduler::Current().Forget(&c);
}

// Carries out the queued destructions, components before objects. Entries already deleted by an
// earlier step read as null and are skipped. Whatever is still queued after kMaxSweeps rounds
// stays for the next call.
void World::ProcessDestroys() {
  for (int sweep = 0; sweep < kMaxSweeps && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++sweep) {
    // The queue is moved out first, so a hook that queues more fills the member for the next sweep
    // and does not disturb this loop.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objects)
      if (GameObject* go = ref.Get()) DestroyNow(*go);
  }
  // Also closes the gaps RunHook left. It shifts entries, so it must not run while a list is being
  // walked.
  CompactUpdateList();
}

void World::DestroyRoots(Scene& scene) {
  for (int sweep = 0; sweep < kMaxSweeps && !scene.roots.empty(); ++sweep) {
    // A copy of the roots is walked because DestroyNow removes entries from scene.roots.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : scene.roots) roots.emplace_back(r.get());
    for (auto& ref : roots)
      if (GameObject* go = ref.Get()) DestroyNow(*go);
  }
  if (!scene.roots.empty()) {
    Log::Error("scene \"" + scene.name + "\": objects kept being created while it was unloaded");
    // The last resort: the remaining objects are deleted without the OnDisable and OnDestroy
    // passes of DestroyNow, which could create yet more.
    scene.roots.clear();
    ++GameObject::treeVersion_;
    ++GameObject::namesVersion_;
  }
}

void World::DestroyEverything() {
  tearingDown_ = true;
  // Hooks of the survivors may add roots to the active scene just emptied, so both are swept until
  // neither holds any.
  for (int sweep = 0; sweep < kMaxSweeps && (!active_->roots.empty() || !survivors_.roots.empty()); ++sweep) {
    DestroyRoots(*active_);
    DestroyRoots(survivors_);
  }
  destroyObjects_.clear();
  destroyComponents_.clear();
  startQueue_.clear();
  CompactUpdateList();
  tearingDown_ = false;
}

// ---- frame phases ----------------------------------------------------------------------------

void World::RunStarts() {
  for (int sweep = 0; sweep < kMaxSweeps && !startQueue_.empty(); ++sweep) {
    // A Start may enable further components; they land in the emptied member queue and start in
    // the next sweep of the same call, up to kMaxSweeps.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (c == nullptr) continue;
      // Cleared before the checks, or a component skipped below could never be queued by Enable
      // again.
      c->startQueued_ = false;
      // Disabled or deactivated since: it queues again on its next OnEnable.
      if (c->started_ || !c->enabledCalled_ || c->destroying_) continue;
      c->started_ = true;
      if (!c->noUpdate_) {
        // The slots are set before Start runs, so if Start deletes the component, ComponentDeleted
        // can find and empty its places.
        c->updateSlot_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(c);
      }
      if (!c->noLateUpdate_) {
        c->lateSlot_ = static_cast<int32_t>(lateList_.size());
        lateList_.push_back(c);
      }
      c->Start();
    }
  }
}

// Calls one frame hook on every listed component that is live; a component whose hook turns out to
// be the empty one leaves the list.
template <typename Hook>
bool World::RunHook(std::vector<Component*>& list, Hook hook, bool Component::*empty, int32_t Component::*slot) {
  bool holes = false;
  // The count is fixed up front, so components appended by a hook wait for the next call. Access
  // by index stays valid if the list reallocates. Disabled components keep their place and are
  // only passed over.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->enabledCalled_ || c->destroying_) continue;
    hook(*c);
    // Read again: the hook may have deleted the component, which empties its place.
    if (list[i] == c && c->*empty) {
      list[i] = nullptr;
      // Without the reset, ComponentDeleted would later empty a place that compaction may have
      // given to another component.
      c->*slot = -1;
      holes = true;
    }
  }
  return holes;
}

void World::RunUpdates() {
  // The flag is only ever raised here, not assigned: a hook may have deleted a component and
  // raised it already, even when RunHook returns false.
  if (RunHook(
          updateList_, [](Component& c) { c.Update(); }, &Component::noUpdate_, &Component::updateSlot_))
    updateListHoles_ = true;
}

void World::RunLateUpdates() {
  if (RunHook(
          lateList_, [](Component& c) { c.LateUpdate(); }, &Component::noLateUpdate_, &Component::lateSlot_))
    updateListHoles_ = true;
}

// Closes the gaps of both lists, keeping their order, and renumbers the slots. With the middle one
// of three entries empty, the last moves from slot 2 to slot 1. Writing in place works because out
// never passes the entry being read.
void World::CompactUpdateList() {
  if (!updateListHoles_) return;
  auto compact = [](std::vector<Component*>& list, int32_t Component::*slot) {
    std::size_t out = 0;
    for (Component* c : list) {
      if (c == nullptr) continue;
      c->*slot = static_cast<int32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
  };
  compact(updateList_, &Component::updateSlot_);
  compact(lateList_, &Component::lateSlot_);
  updateListHoles_ = false;
}

// ---- scenes ----------------------------------------------------------------------------------

std::vector<std::string> World::BuildScenes() const {
  std::vector<std::string> names;
  // Without a build list scenes are loaded by name alone; that is no error.
  if (!Resources::Cache().Resolve("Scenes/scenes", TextAsset::Extensions())) return names;
  if (auto list = Resources::Load<TextAsset>("Scenes/scenes")) {
    nlohmann::json json;
    std::string error;
    // Text that does not parse or is not an array gives an empty list. Entries that are not
    // strings are skipped without keeping their index, so ["A", 3, "B"] puts "B" at 1.
    if (ParseJson(list->text, json, error) && json.is_array())
      for (const auto& n : json)
        if (n.is_string()) names.push_back(n.get<std::string>());
  }
  return names;
}

bool World::RequestSceneLoad(const std::string& name) {
  // During a frame or another load the request is only noted, and true then means accepted, not
  // loaded. There is one place for it, so a later request replaces an earlier one.
  if (!inFrame_ && !loading_) return LoadSceneNow(name);
  pendingLoad_ = name;
  return true;
}

std::shared_ptr<AsyncOperation> World::RequestSceneLoadAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  asyncLoads_.push_back(op);
  return op;
}

void World::ProcessSceneLoads() {
  if (pendingLoad_) {
    const std::string name = *pendingLoad_;
    // Emptied before the load, because hooks of the new scene may store the next request here.
    pendingLoad_.reset();
    LoadSceneNow(name);
  }
  // One background load at a time, in request order.
  if (asyncLoads_.empty()) return;
  auto op = asyncLoads_.front();
  if (op->step_ == 0) {
    // Read (and cache) the scene resource now; activation waits for permission.
    if (!Resources::Load<Prefab>("Scenes/" + op->sceneName_)) {
      // Removed before completed is raised, so a handler may queue another load. A missing scene
      // still ends as done and raises completed, with the current scene untouched.
      asyncLoads_.erase(asyncLoads_.begin());
      op->isDone_ = true;
      op->completed.Raise();
      return;
    }
    op->step_ = 1;
    op->progress_ = 0.9f;
    return;
  }
  // An operation waiting for permission also holds back those queued behind it. Activation comes
  // at the earliest one call after the resource was read.
  if (!op->allowSceneActivation) return;
  asyncLoads_.erase(asyncLoads_.begin());
  LoadSceneNow(op->sceneName_);
  op->progress_ = 1.0f;
  op->isDone_ = true;
  op->completed.Raise();
}

bool World::LoadSceneNow(const std::string& name) {
  // Loaded before anything is torn down, so a failure leaves the current scene as it was.
  auto resource = Resources::Load<Prefab>("Scenes/" + name);
  if (!resource) {
    Log::Error("scene \"" + name + "\" could not be loaded");
    return false;
  }
  const SceneInfo previous{active_->name, active_->buildIndex, active_->handle};
  // From here until after the events, RequestSceneLoad defers instead of starting a load inside
  // this one.
  loading_ = true;
  // Hooks that run while the old scene goes may create objects; they go down with it.
  DestroyRoots(*active_);
  active_->isLoaded = false;

  auto scene = std::make_unique<Scene>();
  scene->name = name;
  const auto build = BuildScenes();
  const auto at = std::find(build.begin(), build.end(), name);
  // The position in the build list: for ["Menu", "Level"], "Level" gets 1, and a name not listed
  // gets -1.
  scene->buildIndex = at == build.end() ? -1 : static_cast<int>(at - build.begin());
  scene->handle = nextSceneHandle_++;
  active_ = std::move(scene);
  ++GameObject::treeVersion_;
  ++GameObject::namesVersion_;

  std::vector<GameObject*> roots;
  {
    // Holds back hooks until the whole scene is built, so that an Awake can already find objects
    // built after its own.
    HookBlock block(*this);
    roots = BuildScene(*resource, *active_);
  }
  for (GameObject* root : roots)
    if (Ref<GameObject> alive(root); alive) RunActivationHooks(*root);
  active_->isLoaded = true;
  const SceneInfo loaded{active_->name, active_->buildIndex, active_->handle};
  activeSceneChanged.Raise(previous, loaded);
  sceneLoaded.Raise(loaded);
  loading_ = false;
  // A load its hooks asked for follows now that this one is complete.
  if (pendingLoad_ && !inFrame_) {
    // Within a frame the request is left to ProcessSceneLoads. Here the follow-up load decides the
    // returned result.
    const std::string next = *pendingLoad_;
    pendingLoad_.reset();
    return LoadSceneNow(next);
  }
  return true;
}

// ---- SceneManager ----------------------------------------------------------------------------

void SceneManager::LoadScene(std::string_view name) { World::Current().RequestSceneLoad(std::string(name)); }

void SceneManager::LoadScene(int buildIndex) {
  const auto names = World::Current().BuildScenes();
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= names.size()) {
    Log::Error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(names[static_cast<std::size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return World::Current().RequestSceneLoadAsync(std::string(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const auto names = World::Current().BuildScenes();
  // The operation returned for a bad index is done from the start and never queued, so completed
  // is not raised for it; callers have to look at isDone_.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= names.size()) {
    Log::Error("no scene at build index " + std::to_string(buildIndex));
    auto failed = std::make_shared<AsyncOperation>();
    failed->isDone_ = true;
    return failed;
  }
  return LoadSceneAsync(names[static_cast<std::size_t>(buildIndex)]);
}

// Loads at once, without the frame and loading checks of RequestSceneLoad.
bool SceneManager::LoadSceneNow(std::string_view name) { return World::Current().LoadSceneNow(std::string(name)); }

// The reference lasts only until the next load replaces the scene; GetActiveSceneInfo returns a
// copy that can be kept.
Scene& SceneManager::GetActiveScene() { return World::Current().ActiveScene(); }

SceneInfo SceneManager::GetActiveSceneInfo() {
  const Scene& s = GetActiveScene();
  return {s.name, s.buildIndex, s.handle};
}

std::vector<std::string> SceneManager::BuildScenes() { return World::Current().BuildScenes(); }

Action<SceneInfo>& SceneManager::sceneLoaded() { return World::Current().sceneLoaded; }
Action<SceneInfo, SceneInfo>& SceneManager::activeSceneChanged() { return World::Current().activeSceneChanged; }

}  // namespace engine
