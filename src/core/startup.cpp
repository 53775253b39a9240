/*
 * Takes the player from the first-run steps through the loading screen into the next scene.
 * Loading prepares the publisher kit and runs the agreement and real-name steps that the stored
 * settings do not yet mark as done. LoadingFlow checks the design data, waits out its delay and
 * any open agreement, then hands over to LoadScene, which triggers the curtain and switches scenes
 * a second later. NewScene only drives a skeleton animation.
 */
#include "core/startup.h"

#include <fmt/format.h>

#include "core/player_data.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

// ---- Loading ----------------------------------------------------------------------------------

void Loading::Awake() {
  engine::PublisherKit& kit = engine::PublisherKit::Current();
  kit.Init(
      [](const engine::PublisherIds& ids) {
        // Shortened: a log file is no place for a device's ids.
        engine::Log::Error(" init quillon sdk succuess deviceID = " + engine::ShortenId(ids.deviceId) +
                           "--installID =  " + engine::ShortenId(ids.installId) + "--ssID = " +
                           engine::ShortenId(ids.ssId) + "--userUniqueID=" + engine::ShortenId(ids.userUniqueId));
      },
      [](int code, const std::string& message) {
        engine::Log::Error(" **  ** " + fmt::format("Init Fail errCode = {0}, errMessage = {1}", code, message));
      });
  // The real-name handlers assigned below must be set before the check is answered: an empty one
  // is skipped, and REALNAMESAVE would stay 0.
  kit.SetGlobalCallbacks([] {}, [](bool, const std::string&) {}, [](int, const std::string&) {});
  // Either answer of the status request marks the step done: a failed request is not asked again.
  onCheckDeviceRealNameSuccess = [](bool, bool) { engine::Settings::SetInt(StringUtils::REALNAMESAVE, 1); };
  onCheckDeviceRealNameFail = [](int, const std::string&) { engine::Settings::SetInt(StringUtils::REALNAMESAVE, 1); };
}

void Loading::OnEnable() {
  // Only one branch runs, because OnShowPrivacy goes on to the real-name check itself. A player
  // who has the first mark but not the second starts directly at that check.
  if (engine::Settings::GetInt(StringUtils::PRIVACYSAVE, 0) == 0) {
    OnShowPrivacy();
  } else if (engine::Settings::GetInt(StringUtils::REALNAMESAVE, 0) == 0) {
    CheckDeviceRealName();
  }
}

void Loading::OnShowPrivacy() {
  engine::PublisherKit::Current().ShowAgreement();
  engine::Settings::SetInt(StringUtils::PRIVACYSAVE, 1);
  CheckDeviceRealName();
}

void Loading::CheckDeviceRealName() {
  _realName = engine::PublisherKit::Current().CreateRealNameModule();
  // No module means no request and no mark, so the next OnEnable tries again.
  if (!_realName) return;
  // Through the component: an answer that comes after the scene is gone finds nothing to call.
  engine::Ref<Loading> self(this);
  _realName->CheckDeviceRealName(
      [self](bool a, bool b) {
        if (Loading* loading = self.Get(); loading != nullptr && loading->onCheckDeviceRealNameSuccess)
          loading->onCheckDeviceRealNameSuccess(a, b);
      },
      [self](int code, const std::string& message) {
        if (Loading* loading = self.Get(); loading != nullptr && loading->onCheckDeviceRealNameFail)
          loading->onCheckDeviceRealNameFail(code, message);
      });
}

void Loading::OnClickToGamePlayScene() { engine::SceneManager::LoadScene("MainScene"); }

// ---- LoadScene --------------------------------------------------------------------------------

void LoadScene::Trigger() {
  // The curtain is optional: without an animator the load still follows after the same wait.
  if (engine::Animator* curtain = animator.Get()) curtain->SetTrigger("Load");
}

void LoadScene::Load(int index) { StartSequence(LoadIndex(index)); }

void LoadScene::Load(const std::string& name) {
  engine::Log::Warning("Load:" + name);
  StartSequence(LoadNamed(name));
}

engine::Sequence LoadScene::LoadIndex(int index) {
  Trigger();
  co_await engine::Seconds(1.0f);
  engine::SceneManager::LoadScene(index);
}

// Takes the name by value because the sequence goes on after Load has returned, when a reference
// to the caller's string could be dangling.
engine::Sequence LoadScene::LoadNamed(std::string name) {
  // Unlike LoadIndex, this sets the time scale back to 1 before the curtain and the wait.
  engine::Time::timeScale(1.0f);
  Trigger();
  co_await engine::Seconds(1.0f);
  engine::SceneManager::LoadScene(name);
}

// ---- LoadingFlow ------------------------------------------------------------------------------

void LoadingFlow::Awake() {
  CfgManager* cfg = cfgManager.Get();
  if (cfg == nullptr) return;
  cfg->Init(PlayerData::StartingSkills());
  if (cfg->DataOk()) return;
  // A text that is not empty is also what keeps Update from ever starting the load.
  startupError_ = "the design data has problems:";
  for (const DataProblem& problem : cfg->Problems()) startupError_ += "\n  " + problem.ToString();
  engine::Log::Error("the game does not start on broken design data");
}

void LoadingFlow::Start() { shownSince_ = engine::Time::time(); }

void LoadingFlow::Update() {
  // The load takes a second to switch scenes while Update keeps running; without started_ each of
  // those frames would begin another one.
  if (started_ || !startupError_.empty() || engine::Time::time() - shownSince_ < startAfter) return;
  // The delay keeps running behind the agreement: with a startAfter of 2, closing it after 5
  // seconds lets the load start at the next update.
  if (engine::PublisherKit::Current().AgreementShown()) return;
  LoadScene* loader = loadScene.Get();
  if (loader == nullptr) loader = GetComponent<LoadScene>();
  // Returns before started_ is set, so a loader that turns up later is still used.
  if (loader == nullptr) return;
  started_ = true;
  loader->Load(sceneName);
}

// ---- NewScene ---------------------------------------------------------------------------------

void NewScene::Start() {
  if (engine::SkeletonAnimation* player = skeletonPlayer.Get()) {
    // Kept in a member so that OnDestroy can remove the same callback from the player.
    onComplete_ = engine::Callback<const engine::TrackEntry&>::Keyed(
        this, [](const engine::TrackEntry&) { engine::Log::Warning("1"); }, this);
    player->Complete.Add(onComplete_);
  }
}

void NewScene::Update() {
  // The engine plays one track; "attack" takes it over once.
  if (engine::Input::GetKeyDown(engine::KeyCode::K))
    if (engine::SkeletonAnimation* player = skeletonPlayer.Get()) player->SetAnimation(0, "attack", false);
}

void NewScene::OnDestroy() {
  // The player may already be gone, and onComplete_ is empty if Start found none.
  if (engine::SkeletonAnimation* player = skeletonPlayer.Get(); player != nullptr && onComplete_)
    player->Complete.Remove(onComplete_);
}
