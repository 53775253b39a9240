// The publisher's service kit, as the game reaches it: initialisation with the device's ids, the
// global minor-protection and real-name callbacks, the user-agreement screen and the device
// real-name module. The kit is a closed component of the platform; the application installs the
// one it ships with (`PublisherKit::Install`), and an engine without one answers through a quiet
// stand-in that initialises with a failure, opens nothing and reports every real-name request as
// failed. Every answer comes on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// What a successful initialisation hands back.
struct PublisherIds {
  std::string deviceId;
  std::string installId;
  std::string ssId;
  std::string userUniqueId;
};

using KitFailure = std::function<void(int code, const std::string& message)>;

// The device real-name module: one status request at a time, answered once.
class RealNameModule {
 public:
  virtual ~RealNameModule() = default;
  // Success carries two flags whose meaning is the kit's own (verified, adult).
  virtual void CheckDeviceRealName(std::function<void(bool, bool)> success, KitFailure failure) = 0;
};

class PublisherKit {
 public:
  virtual ~PublisherKit() = default;

  virtual void Init(std::function<void(const PublisherIds&)> success, KitFailure failure) = 0;
  // Minor protection (no arguments), real-name success (adult flag, reward record), real-name failure.
  virtual void SetGlobalCallbacks(std::function<void()> antiAddiction,
                                  std::function<void(bool adult, const std::string& reward)> realNameSuccess,
                                  KitFailure realNameFailure) = 0;
  virtual void ShowAgreement() = 0;
  // True while the agreement screen is up: the start-up scene waits for it to be answered.
  virtual bool AgreementShown() const = 0;
  virtual std::unique_ptr<RealNameModule> CreateRealNameModule() = 0;

  // The current engine's kit (the quiet stand-in until one is installed).
  static PublisherKit& Current();
  // Gives the current engine its kit; it lives as long as that engine.
  static void Install(std::unique_ptr<PublisherKit> kit);
};

// Shortens an id for a log line: its first four characters and "…", so a log file never holds a
// whole device id. Ids of four characters or fewer show as "…" alone.
std::string ShortenId(const std::string& id);

}  // namespace engine
