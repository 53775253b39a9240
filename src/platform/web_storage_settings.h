// Stored settings in the browser's synchronous key-value storage (window.localStorage). A write
// is handed to the browser before the call returns, and the browser keeps it across a reload or a
// closed tab however soon after it comes; a file on the browser's file storage would only be
// saved by a later asynchronous sync. Each setting is one item "<prefix><key>", its value the kind
// and the value: "i:42" or "s:text".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/settings.h"

namespace engine {

// The storage as the store uses it; the browser's in the web build, a map in tests.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  // Every item whose name starts with `prefix`, name and value.
  virtual std::vector<std::pair<std::string, std::string>> ItemsWithPrefix(std::string_view prefix) const = 0;
  // False when the storage refused (it is full, or switched off).
  virtual bool SetItem(const std::string& name, const std::string& value) = 0;
  virtual void RemoveItem(const std::string& name) = 0;
};

// The page's window.localStorage (only in the web build, and only in a browser).
std::unique_ptr<KeyValueStorage> BrowserLocalStorage();
// Whether the program runs in a browser page (rather than natively, or under node).
bool RunsInBrowser();

class WebStorageSettings final : public SettingsStore {
 public:
  explicit WebStorageSettings(std::unique_ptr<KeyValueStorage> storage, std::string prefix = "jiachu:");
  bool SaveUnsaved() override;
  // Items under the prefix that did not read as a setting of ours (left as they are).
  const std::vector<std::string>& Unreadable() const { return unreadable_; }

  // The text one value is stored as, and back.
  static std::string Encode(const Value& value);
  static std::optional<Value> Decode(std::string_view text);

 protected:
  void Persist(const std::string& key, const Value& value) override;
  void Erase(const std::string& key) override;
  void EraseAll() override;
  bool Waiting(const std::string& key) const override { return pending_.contains(key); }

 private:
  std::unique_ptr<KeyValueStorage> storage_;
  std::string prefix_;
  std::set<std::string> pending_;  // keys whose latest value the storage refused
  std::vector<std::string> unreadable_;
  bool Write(const std::string& key);
};

}  // namespace engine
