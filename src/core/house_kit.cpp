/*
 * Answers the publisher interface from local data: ids come from the stored settings, the
 * real-name check reports success, and the agreement is a prefab put on screen here. The handle to
 * that pop-up is the one piece of state; it decides whether another may open. Callbacks that do
 * fire run inside the call that received them, before it returns.
 */
#include "core/house_kit.h"

#include <fmt/format.h>

#include <random>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/ui_controls.h"

namespace {

class AtOnceRealName final : public engine::RealNameModule {
 public:
  void CheckDeviceRealName(std::function<void(bool, bool)> success, engine::KitFailure /*failure*/) override {
    // Nobody to ask: the device counts as verified, and as an adult's.
    if (success) success(true, true);
  }
};

}  // namespace

std::string HouseKit::StoredId(const char* key) {
  // An empty stored value counts as absent and is replaced by a new id.
  if (auto stored = engine::Settings::GetString(key); stored && !stored->empty()) return *stored;
  // The device's own randomness, not the game's seeded draws: two devices must not share an id.
  std::random_device device;
  std::string id;
  // Zero padding keeps each draw at eight digits, so 0x1a2b adds "00001a2b" and the length never
  // varies.
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
  engine::Settings::SetString(key, id);
  return id;
}

void HouseKit::Init(std::function<void(const engine::PublisherIds&)> success, engine::KitFailure /*failure*/) {
  engine::PublisherIds ids;
  ids.deviceId = StoredId(kDeviceIdKey);
  ids.installId = StoredId(kInstallIdKey);
  ids.ssId = StoredId(kSsIdKey);
  ids.userUniqueId = StoredId(kUserIdKey);
  if (success) success(ids);
}

void HouseKit::SetGlobalCallbacks(std::function<void()> /*antiAddiction*/,
                                  std::function<void(bool, const std::string&)> /*realNameSuccess*/,
                                  engine::KitFailure /*realNameFailure*/) {
  // No play-time limits and no later verification here: these never fire.
}

void HouseKit::ShowAgreement() {
  if (AgreementShown()) return;
  auto prefab = engine::Resources::Load<engine::Prefab>(kAgreementPrefab);
  if (prefab == nullptr) {
    engine::Log::Error(std::string("cannot open the agreement: no ") + kAgreementPrefab);
    return;
  }
  engine::GameObject* panel = engine::Instantiate(*prefab);
  if (panel == nullptr) return;
  agreement_ = engine::Ref<engine::GameObject>(panel);
  engine::Transform* accept = panel->transform().Find("Panel/AcceptButton");
  auto* button = accept != nullptr ? accept->gameObject().GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) {
    engine::Log::Error("the agreement has no AcceptButton; closing it");
    // A panel without its button could never be closed by the player. Once it is being destroyed,
    // AgreementShown is false again, so a later call may try anew.
    engine::Destroy(panel);
    return;
  }
  // The callback captures a handle, not the raw pointer, so a tap that arrives after the panel is
  // gone finds null and does nothing.
  engine::Ref<engine::GameObject> shown(panel);
  button->onClick.Add(engine::Callback<>::Keyed(this, [shown] {
    if (engine::GameObject* go = shown.Get(); go != nullptr && !go->IsDestroying()) engine::Destroy(go);
  }));
}

bool HouseKit::AgreementShown() const {
  const engine::GameObject* panel = agreement_.Get();
  // A panel already marked for destruction counts as closed even while its handle still resolves.
  return panel != nullptr && !panel->IsDestroying();
}

std::unique_ptr<engine::RealNameModule> HouseKit::CreateRealNameModule() { return std::make_unique<AtOnceRealName>(); }
