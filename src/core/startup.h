// The loading scene and the moves between scenes: the start-up component `Loading` (the
// publisher's kit, the user agreement, the device real-name status), its stored keys
// (`StringUtils`), the curtain loader `LoadScene`, the step that starts the curtain once the
// title has been shown (`LoadingFlow`), and the skeleton test component `NewScene`.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "config/cfg_manager.h"
#include "platform/animator.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/publisher_kit.h"
#include "platform/sequence.h"
#include "platform/skeleton.h"

// Stored-settings keys of the consent steps: 0 (or absent) not done, 1 done.
struct StringUtils {
  static constexpr const char* PRIVACYSAVE = "privacy";
  static constexpr const char* REALNAMESAVE = "realname";
};

class Loading final : public engine::Component {
 public:
  static void Describe(engine::FieldList<Loading>&) {}
  std::string_view TypeName() const override { return "Loading"; }

  std::unique_ptr<engine::RealNameModule> _realName;
  std::function<void(bool, bool)> onCheckDeviceRealNameSuccess;
  std::function<void(int, const std::string&)> onCheckDeviceRealNameFail;

  // Opens the agreement, marks it done at once and goes on to the real-name status.
  void OnShowPrivacy();
  void CheckDeviceRealName();
  // For a control of the loading scene: straight into the main scene.
  void OnClickToGamePlayScene();

 protected:
  void Awake() override;
  void OnEnable() override;
};

// The curtain between scenes: its animator's "Load" trigger closes it, and the scene changes a
// second later.
class LoadScene final : public engine::Component {
 public:
  static void Describe(engine::FieldList<LoadScene>& f) { f.Field("animator", &LoadScene::animator); }
  std::string_view TypeName() const override { return "LoadScene"; }

  engine::Ref<engine::Animator> animator;

  void Load(int index);
  // Also sets the time scale back to 1, so a paused game still gets there.
  void Load(const std::string& name);

 private:
  engine::Sequence LoadIndex(int index);
  engine::Sequence LoadNamed(std::string name);
  void Trigger();
};

// The loading scene's pace: once the title has stood `startAfter` game seconds and no agreement
// is waiting for an answer, the curtain goes down on the way to `sceneName`. Starting it before
// the bar is full lets the bar's last moments play under the closing curtain. While the title
// shows, the design tables are read (`cfgManager`): on broken data the game goes no further.
class LoadingFlow final : public engine::Component {
 public:
  static void Describe(engine::FieldList<LoadingFlow>& f) {
    f.Field("loadScene", &LoadingFlow::loadScene)
        .Field("sceneName", &LoadingFlow::sceneName)
        .Field("startAfter", &LoadingFlow::startAfter)
        .Field("cfgManager", &LoadingFlow::cfgManager);
  }
  std::string_view TypeName() const override { return "LoadingFlow"; }

  engine::Ref<LoadScene> loadScene;
  std::string sceneName = "MainScene";
  float startAfter = 1.4f;
  engine::Ref<CfgManager> cfgManager;
  bool started() const { return started_; }
  // Why the game cannot start (the design data's problems); empty while all is well.
  const std::string& StartupError() const { return startupError_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  double shownSince_ = 0;
  bool started_ = false;
  std::string startupError_;
};

// A test bench for skeleton clips: K plays "attack" once on track 1; every clip end logs "1".
class NewScene final : public engine::Component {
 public:
  static void Describe(engine::FieldList<NewScene>& f) { f.Field("skeletonPlayer", &NewScene::skeletonPlayer); }
  std::string_view TypeName() const override { return "NewScene"; }

  engine::Ref<engine::SkeletonAnimation> skeletonPlayer;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Callback<const engine::TrackEntry&> onComplete_;
};
