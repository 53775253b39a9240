/*
 * Keeps settings as prefixed text items in a key-value storage and mirrors them in memory.
 * Construction loads the readable items into `values_`; later changes go through `Persist`,
 * `Erase` and `Write`, which takes the current state from `values_` and brings the stored item in
 * line with it. Keys whose write is refused gather in `pending_` until a later write or
 * `SaveUnsaved` gets them through. The web build backs this with localStorage through small
 * JavaScript functions; other builds have no such storage.
 */
#include "platform/web_storage_settings.h"

#include "platform/log.h"
#include "platform/parse_int.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdlib>
#endif

namespace engine {

std::string WebStorageSettings::Encode(const Value& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*number);
  return "s:" + std::get<std::string>(value);
}

// The tag is looked at only at the front, so text that itself looks tagged survives: "s:i:5" gives
// the string "i:5", not the number 5. An unknown tag or a number that does not parse gives
// nullopt.
std::optional<SettingsStore::Value> WebStorageSettings::Decode(std::string_view text) {
  if (text.starts_with("s:")) return Value(std::string(text.substr(2)));
  if (text.starts_with("i:")) {
    if (const auto number = ParseInt<int32_t>(text.substr(2))) return Value(*number);
  }
  return std::nullopt;
}

// `storage` must not be null, as it is read at once. Loaded values go straight into `values_`, so
// loading writes nothing back.
WebStorageSettings::WebStorageSettings(std::unique_ptr<KeyValueStorage> storage, std::string prefix)
    : storage_(std::move(storage)), prefix_(std::move(prefix)) {
  for (const auto& [name, text] : storage_->ItemsWithPrefix(prefix_)) {
    if (auto value = Decode(text)) {
      // Keys are held without the prefix: with "jiachu:", the item "jiachu:volume" becomes
      // "volume".
      values_.emplace(name.substr(prefix_.size()), std::move(*value));
    } else {
      unreadable_.push_back(name);
    }
  }
  for (const std::string& name : unreadable_) Log::Warning("stored setting not readable, left alone: " + name);
}

// A key absent from `values_` means removal, which counts as success. `values_` must therefore be
// up to date before this is called.
bool WebStorageSettings::Write(const std::string& key) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    storage_->RemoveItem(prefix_ + key);
    return true;
  }
  return storage_->SetItem(prefix_ + key, Encode(it->second));
}

void WebStorageSettings::Persist(const std::string& key, const Value&) {
  // A refused write waits with the others; any later write tries them all again first.
  const bool wasPending = !pending_.empty();
  if (Write(key)) {
    pending_.erase(key);
    // This success suggests the storage accepts writes again, so the other refused keys get
    // another try.
    if (wasPending) SaveUnsaved();
  } else {
    if (pending_.insert(key).second) Log::Warning("the browser's storage refused a setting: " + key);
  }
  SetUnsaved(pending_.size());
}

// The empty value is only a filler: `Persist` ignores its value argument, and `Write` removes the
// item because the key is gone from `values_`.
void WebStorageSettings::Erase(const std::string& key) { Persist(key, Value{}); }

void WebStorageSettings::EraseAll() {
  // Goes by the stored names rather than `values_`, so unreadable items under the prefix are
  // removed too. The list is a copy, so removing while looping is fine.
  for (const auto& item : storage_->ItemsWithPrefix(prefix_)) storage_->RemoveItem(item.first);
  pending_.clear();
  SetUnsaved(0);
}

bool WebStorageSettings::SaveUnsaved() {
  for (auto it = pending_.begin(); it != pending_.end();) it = Write(*it) ? pending_.erase(it) : std::next(it);
  SetUnsaved(pending_.size());
  return pending_.empty();
}

#ifdef __EMSCRIPTEN__

namespace {

// clang-format off
EM_JS(int, jiachu_in_browser, (), {
  return (typeof window !== "undefined" && typeof document !== "undefined") ? 1 : 0;
});

// Names and values of the prefixed items, as "name\0value\0..." in memory the caller frees.
EM_JS(char*, jiachu_storage_items, (const char* prefix), {
  const p = UTF8ToString(prefix);
  const zero = String.fromCharCode(0);
  let out = "";
  try {
    for (let i = 0; i < localStorage.length; ++i) {
      const name = localStorage.key(i);
      if (name !== null && name.startsWith(p)) out += name + zero + localStorage.getItem(name) + zero;
    }
  } catch (e) {}
  const size = lengthBytesUTF8(out) + 1;
  const at = _malloc(size);
  stringToUTF8(out, at, size);
  return at;
});

EM_JS(int, jiachu_storage_set, (const char* name, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, jiachu_storage_remove, (const char* name), {
  try { localStorage.removeItem(UTF8ToString(name)); } catch (e) {}
});
// clang-format on

class LocalStorage final : public KeyValueStorage {
 public:
  std::vector<std::pair<std::string, std::string>> ItemsWithPrefix(std::string_view prefix) const override {
    const std::string p(prefix);
    char* text = jiachu_storage_items(p.c_str());
    // stringToUTF8 keeps the zeros between the pieces: walk them by length.
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<std::string> pieces;
    for (const char* at = text; *at != '\0';) {
      pieces.emplace_back(at);
      // Steps over the piece and its zero: in "p:a\0i:1\0" the walk goes from offset 0 to 4, then
      // to 8, where the final terminator ends it.
      at += pieces.back().size() + 1;
      if (pieces.size() == 2) {
        items.emplace_back(std::move(pieces[0]), std::move(pieces[1]));
        pieces.clear();
      }
    }
    std::free(text);
    return items;
  }
  bool SetItem(const std::string& name, const std::string& value) override {
    return jiachu_storage_set(name.c_str(), value.c_str()) != 0;
  }
  void RemoveItem(const std::string& name) override { jiachu_storage_remove(name.c_str()); }
};

}  // namespace

std::unique_ptr<KeyValueStorage> BrowserLocalStorage() { return std::make_unique<LocalStorage>(); }
bool RunsInBrowser() { return jiachu_in_browser() != 0; }

#else

// Callers must check for null before building a `WebStorageSettings` from this.
std::unique_ptr<KeyValueStorage> BrowserLocalStorage() { return nullptr; }
bool RunsInBrowser() { return false; }

#endif

}  // namespace engine
