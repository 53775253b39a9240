/*
 * Holds one publisher kit per engine and fills an empty slot with a kit that answers requests
 * through their failure callback, so callers need no check for a missing kit.
 */
#include "platform/publisher_kit.h"

#include "platform/engine.h"

namespace engine {
namespace {

class QuietRealName final : public RealNameModule {
 public:
  void CheckDeviceRealName(std::function<void(bool, bool)> /*success*/, KitFailure failure) override {
    // Answers before the call returns; the test matters because calling an empty std::function
    // throws.
    if (failure) failure(-1, "no publisher kit");
  }
};

class QuietKit final : public PublisherKit {
 public:
  void Init(std::function<void(const PublisherIds&)> /*success*/, KitFailure failure) override {
    if (failure) failure(-1, "no publisher kit");
  }
  void SetGlobalCallbacks(std::function<void()> /*antiAddiction*/,
                          std::function<void(bool, const std::string&)> /*realNameSuccess*/,
                          KitFailure /*realNameFailure*/) override {}
  void ShowAgreement() override {}
  bool AgreementShown() const override { return false; }
  std::unique_ptr<RealNameModule> CreateRealNameModule() override { return std::make_unique<QuietRealName>(); }
};

// The engine's slot for its kit.
struct KitSlot {
  std::unique_ptr<PublisherKit> kit;
};

}  // namespace

PublisherKit& PublisherKit::Current() {
  KitSlot& slot = Engine::Current().Service<KitSlot>();
  if (!slot.kit) slot.kit = std::make_unique<QuietKit>();
  return *slot.kit;
}

void PublisherKit::Install(std::unique_ptr<PublisherKit> kit) {
  // The assignment destroys the previous kit, so a reference taken earlier from Current() must not
  // be used afterwards.
  Engine::Current().Service<KitSlot>().kit = std::move(kit);
}

std::string ShortenId(const std::string& id) {
  // Whole UTF-8 characters are not needed: the kit's ids are ASCII.
  if (id.size() <= 4) return "…";
  // Only longer ids get here: "a1b2c" gives "a1b2…", while "a1b2" would be revealed whole.
  return id.substr(0, 4) + "…";
}

}  // namespace engine
