// The world: every loaded scene object and the lifecycle bookkeeping behind object.h and scene.h.
// Game code does not use it directly; the engine's frame loop calls its phases.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();
  static World* Install(World* world);

  Scene& ActiveScene() { return *active_; }
  Scene& Survivors() { return survivors_; }
  std::vector<GameObject*> RootObjects() const;

  // ---- tree edits ----
  void AddRoot(std::unique_ptr<GameObject> object, Scene* scene = nullptr);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void MoveToSurvivors(GameObject& object);

  // ---- lifecycle ----
  void ComponentAdded(Component& component);
  void ActivationChanged(GameObject& object);
  void EnabledChanged(Component& component);
  // While blocked (building a prefab or scene), no hook runs; `RunActivationHooks` catches up.
  struct HookBlock {
    explicit HookBlock(World& w) : world(w) { ++world.hookBlock_; }
    ~HookBlock() { --world.hookBlock_; }
    HookBlock(const HookBlock&) = delete;
    HookBlock& operator=(const HookBlock&) = delete;
    World& world;
  };
  bool HooksBlocked() const { return hookBlock_ > 0; }
  void RunActivationHooks(GameObject& root);

  void QueueDestroy(GameObject& object);
  void QueueDestroy(Component& component);
  void DestroyNow(GameObject& object);
  void ComponentDeleted(Component& component);

  // ---- frame phases ----
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void ProcessDestroys();
  void ProcessSceneLoads();
  void BeginFrame() { inFrame_ = true; }
  void EndFrame() { inFrame_ = false; }
  bool InFrame() const { return inFrame_; }

  // ---- scenes ----
  bool RequestSceneLoad(const std::string& name);
  std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(const std::string& name);
  bool LoadSceneNow(const std::string& name);
  std::vector<std::string> BuildScenes() const;
  Action<SceneInfo> sceneLoaded;
  Action<SceneInfo, SceneInfo> activeSceneChanged;

  // Destroys every object of every scene, running their hooks.
  void DestroyEverything();

  std::size_t UpdateListSize() const { return updateList_.size(); }
  std::size_t LateUpdateListSize() const { return lateList_.size(); }

 private:
  std::unique_ptr<Scene> active_;
  Scene survivors_;
  int nextSceneHandle_ = 1;
  int hookBlock_ = 0;
  bool inFrame_ = false;
  bool loading_ = false;  // a scene is being replaced: further loads wait for it
  bool tearingDown_ = false;

  std::vector<Ref<Component>> startQueue_;
  std::vector<Component*> updateList_;
  std::vector<Component*> lateList_;
  bool updateListHoles_ = false;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::optional<std::string> pendingLoad_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

  void Awaken(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void DestroyComponentNow(Component& c);
  void DestroyRoots(Scene& scene);
  void CompactUpdateList();
  template <typename Hook>
  static bool RunHook(std::vector<Component*>& list, Hook hook, bool Component::*empty, int32_t Component::*slot);
  static void CollectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out);
};

}  // namespace engine
