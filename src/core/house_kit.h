// Our own publisher kit: nothing leaves the device. Its ids are made here on the first start and
// kept in the stored settings; its agreement screen is a pop-up of ours ("Prefab/UI/AgreementPanel",
// closed by its "AcceptButton"); the real-name status answers at once.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/publisher_kit.h"

class HouseKit final : public engine::PublisherKit {
 public:
  static constexpr const char* kAgreementPrefab = "Prefab/UI/AgreementPanel";
  // Where the ids are kept.
  static constexpr const char* kDeviceIdKey = "KitDeviceId";
  static constexpr const char* kInstallIdKey = "KitInstallId";
  static constexpr const char* kSsIdKey = "KitSsId";
  static constexpr const char* kUserIdKey = "KitUserUniqueId";

  void Init(std::function<void(const engine::PublisherIds&)> success, engine::KitFailure failure) override;
  void SetGlobalCallbacks(std::function<void()> antiAddiction,
                          std::function<void(bool adult, const std::string& reward)> realNameSuccess,
                          engine::KitFailure realNameFailure) override;
  void ShowAgreement() override;
  bool AgreementShown() const override;
  std::unique_ptr<engine::RealNameModule> CreateRealNameModule() override;

  // The stored id under `key`, made (32 hexadecimal digits from the device's randomness) when absent.
  static std::string StoredId(const char* key);

 private:
  engine::Ref<engine::GameObject> agreement_;
};
