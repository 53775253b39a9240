// Stored settings: a persistent key-value store of integers and strings. A key holds one kind
// at a time; reading it as the other kind answers "absent". Every write is committed before the
// call returns, so a crash or a kill of the process loses nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

// SQLite's connection type, declared here at global scope so `db_` below names it rather than a
// new engine::sqlite3.
struct sqlite3;

namespace engine {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  std::optional<int32_t> GetInt(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

 protected:
  using Value = std::variant<int32_t, std::string>;
  // Reads are served from memory; only the writes reach the backing store.
  std::unordered_map<std::string, Value> values_;

  virtual void Persist(const std::string& key, const Value& value) = 0;
  virtual void Erase(const std::string& key) = 0;
  virtual void EraseAll() = 0;
};

// For tests and throwaway runs: nothing touches the disk.
class MemorySettings final : public SettingsStore {
 protected:
  void Persist(const std::string&, const Value&) override {}
  void Erase(const std::string&) override {}
  void EraseAll() override {}
};

// Backed by an SQLite database file ("settings.db" in the data folder).
class SqliteSettings final : public SettingsStore {
 public:
  // Opens (creating if needed) the database. On failure `Ok()` is false and `Error()` says why;
  // the store then keeps values in memory only.
  explicit SqliteSettings(const std::string& path);
  ~SqliteSettings() override;
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  bool Ok() const { return db_ != nullptr; }
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 protected:
  void Persist(const std::string& key, const Value& value) override;
  void Erase(const std::string& key) override;
  void EraseAll() override;

 private:
  struct Statements;
  std::string path_;
  std::string error_;
  struct sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;

  void Fail(const std::string& what);
  void LoadAll();
};

}  // namespace engine
