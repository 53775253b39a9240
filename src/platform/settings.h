// Stored settings: a persistent key-value store of integers and strings. A key holds one kind
// at a time; reading it as the other kind answers "absent". Every write is committed before the
// call returns (or, inside a Batch, when the batch ends), so a crash or a kill of the process
// loses nothing. A write the file refuses (a full disk) stays in memory, is counted as unsaved
// and is tried again until it is stored.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/clock.h"

// SQLite's connection and statement types, declared here at global scope so the members below name
// them rather than new engine:: ones.
struct sqlite3;
struct sqlite3_stmt;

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

  // Changes the game shows that the backing store does not hold yet (0 when everything is
  // stored). Cheap: a frame may ask every time.
  std::size_t Unsaved() const { return unsaved_; }
  // Tries the unsaved changes again; true when nothing is left unsaved.
  virtual bool SaveUnsaved() { return unsaved_ == 0; }
  // Told the new count each time it changes. The id removes the listener.
  int AddUnsavedListener(std::function<void(std::size_t unsaved)> listener);
  void RemoveUnsavedListener(int id);

  // Writes made while one lives reach the backing store together when the outermost ends: one
  // commit for values that change together (a tick's gold and its time stamp), which a kill
  // keeps whole or not at all. Memory shows each write at once. Keep one to a few writes of a
  // single step: nothing in it is stored before it ends.
  class Batch {
   public:
    explicit Batch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

 protected:
  using Value = std::variant<int32_t, std::string>;
  // Reads are served from memory; only the writes reach the backing store.
  std::unordered_map<std::string, Value> values_;

  virtual void Persist(const std::string& key, const Value& value) = 0;
  virtual void Erase(const std::string& key) = 0;
  virtual void EraseAll() = 0;
  // Whether the key's change in memory has yet to reach the backing store.
  virtual bool Waiting(const std::string&) const { return false; }
  // A backend that cannot store writes together stores each as it comes.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

  void SetUnsaved(std::size_t count);

 private:
  void Set(std::string_view key, Value value);

  std::size_t unsaved_ = 0;
  struct Listener {
    int id;
    std::shared_ptr<std::function<void(std::size_t)>> call;  // shared: a listener may remove itself
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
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
  // Opens (creating if needed) the database and checks it. A damaged file is closed, moved aside
  // with its -wal and -shm as "<path>.damaged-YYYYMMDD-HHMMSS" (`openedAt` in local time) and a
  // new empty one takes its place; `MovedAside()` names the kept file. On failure, a damaged
  // file that cannot be moved included, `Ok()` is false and `Error()` says why; the store then
  // keeps values in memory only.
  explicit SqliteSettings(const std::string& path, TimePoint openedAt = std::chrono::system_clock::now());
  // The last try of what is unsaved.
  ~SqliteSettings() override;
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  bool Ok() const { return db_ != nullptr; }
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  // Where a damaged file found at open was put (empty when none was).
  const std::string& MovedAside() const { return movedAside_; }
  // The keys whose latest change is not stored, in key order ("*" for a delete-all).
  std::vector<std::string> UnsavedKeys() const;

  bool SaveUnsaved() override;

 protected:
  void Persist(const std::string& key, const Value& value) override;
  void Erase(const std::string& key) override;
  void EraseAll() override;
  bool Waiting(const std::string& key) const override;
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;

 private:
  struct Statements;
  enum class OpenResult { Ok, Damaged, Failed };
  std::string path_;
  std::string error_;
  std::string movedAside_;
  struct sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  // Keys whose latest change the file refused; memory holds the value to store (or its absence).
  std::set<std::string> pending_;
  bool pendingClear_ = false;  // a delete-all the file refused: the file is rebuilt from memory
  std::string lastMessage_;    // SQLite's word on the last refused write
  int batchDepth_ = 0;
  std::set<std::string> batched_;  // changed in memory inside the open batch, not yet written

  OpenResult Open(std::string& damage);
  OpenResult Check(std::string& damage);
  OpenResult LoadAll(std::string& damage);
  void Close();
  // Empty when the file and its log are aside; else why not.
  std::string MoveAside(TimePoint openedAt);
  void Fail(const std::string& what);
  // One key's latest change from memory into the file; the SQLite result code.
  int Write(const std::string& key);
  // One bound write run and rewound; a refused one leaves no transaction open. The SQLite result code.
  int RunWrite(sqlite3_stmt* statement);
  // The keys' stored values in one statement, so one commit; the SQLite result code.
  int WriteRows(const std::vector<const std::string*>& keys);
  // The keys' latest changes; those the file refused, and the last refusal's code.
  std::vector<std::string> WriteAll(const std::vector<std::string>& keys, int& rc);
  // A key the file refused: kept pending, said once.
  void Refused(const std::string& key);
  int Rebuild();
  // Makes room after a full disk: the log folded into the database and cut back to nothing.
  void Checkpoint();
  // A key's change made in memory, on its way to the file.
  void Changed(const std::string& key);
  void RetryPending();
  void CountPending();
};

}  // namespace engine
