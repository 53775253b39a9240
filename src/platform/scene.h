// Scenes: object trees loaded by name or build index from scene resources ("Scenes/<name>"),
// each load replacing the current scene. Objects marked with DontDestroyOnLoad survive.
//
// A load requested during a frame happens at the end of that frame; outside a frame, at once.
// Loading builds the whole tree, runs every Awake and OnEnable, then raises activeSceneChanged and
// sceneLoaded; Start runs in the next frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/action.h"
#include "platform/object.h"

namespace engine {

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool isLoaded = false;
  std::vector<std::unique_ptr<GameObject>> roots;

  std::vector<GameObject*> GetRootGameObjects() const;
};

// What the scene events carry: the identity of a scene (an unloaded one has no objects left).
struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
};

// A background load: progress climbs to 0.9 while the scene is read; with `allowSceneActivation`
// false it holds there; once allowed, the scene replaces the current one at the end of a frame.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  bool allowSceneActivation = true;
  Action<> completed;

 private:
  friend class World;
  friend class SceneManager;
  std::string sceneName_;
  int step_ = 0;
  float progress_ = 0;
  bool isDone_ = false;
};

class SceneManager {
 public:
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads a scene at once, outside any frame (the application's first scene). False when it cannot be read.
  static bool LoadSceneNow(std::string_view name);

  static Scene& GetActiveScene();
  static SceneInfo GetActiveSceneInfo();
  // The scene names in build order, from the resource "Scenes/scenes" (a JSON list of names).
  static std::vector<std::string> BuildScenes();

  static Action<SceneInfo>& sceneLoaded();
  static Action<SceneInfo, SceneInfo>& activeSceneChanged();  // (previous, new)
};

}  // namespace engine
