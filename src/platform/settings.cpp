#include "platform/settings.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include "platform/log.h"

namespace engine {

// ---- the in-memory view, shared by every backend ---------------------------------------------

std::optional<int32_t> SettingsStore::GetInt(std::string_view key) const {
  const auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  if (const auto* value = std::get_if<int32_t>(&it->second)) return *value;
  return std::nullopt;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return GetInt(key).value_or(defaultValue);
}

std::optional<std::string> SettingsStore::GetString(std::string_view key) const {
  const auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return std::nullopt;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (auto value = GetString(key)) return std::move(*value);
  return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.contains(std::string(key)); }

void SettingsStore::SetInt(std::string_view key, int32_t value) { Set(key, Value(value)); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

void SettingsStore::Set(std::string_view key, Value value) {
  auto it = values_.find(std::string(key));
  if (it != values_.end()) {
    // The game writes many values again unchanged; one the file already holds costs nothing,
    // and on a full disk is no change waiting.
    if (it->second == value && !Waiting(it->first)) return;
    it->second = std::move(value);
  } else {
    it = values_.emplace(std::string(key), std::move(value)).first;
  }
  Persist(it->first, it->second);
}

void SettingsStore::DeleteKey(std::string_view key) {
  std::string name(key);
  values_.erase(name);
  // Always reaches the file: a row that memory lacks (left by a failed write, or never loaded)
  // goes too.
  Erase(name);
}

void SettingsStore::DeleteAll() {
  values_.clear();
  EraseAll();
}

int SettingsStore::AddUnsavedListener(std::function<void(std::size_t)> listener) {
  listeners_.push_back({nextListenerId_, std::make_shared<std::function<void(std::size_t)>>(std::move(listener))});
  return nextListenerId_++;
}

void SettingsStore::RemoveUnsavedListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void SettingsStore::SetUnsaved(std::size_t count) {
  if (count == unsaved_) return;
  unsaved_ = count;
  // A listener may add or remove listeners; one removed meanwhile is not called.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& l : listeners) {
    const bool present =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
    if (present) (*l.call)(count);
  }
}

// ---- SQLite ----------------------------------------------------------------------------------

namespace {

enum Kind : int { kIntKind = 0, kStringKind = 1 };

// Texts are bound without a copy: each statement is stepped and reset while the caller's string
// is still alive.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, and an empty string is a value.
  const char* data = text.data() != nullptr ? text.data() : "";
  sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Ready for the next use. Bindings go too, so no statement keeps a pointer into a caller's string.
void Rewind(sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

// The answers that mean the bytes are not a sound database, as opposed to a file we may not
// open, read or lock.
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// "20261226-031500": sorts by time and is safe in a file name.
std::string FileStamp(TimePoint t) {
  const LocalDateTime l = LocalClock::ToLocal(t);
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", l.year, l.month, l.day, l.hour, l.minute, l.second);
}

}  // namespace

// Prepared once at open; keys and values only ever reach SQLite as bound parameters.
struct SqliteSettings::Statements {
  sqlite3_stmt* put = nullptr;    // ?1 key, ?2 kind, ?3 integer, ?4 text
  sqlite3_stmt* erase = nullptr;  // ?1 key
  sqlite3_stmt* eraseAll = nullptr;
  // putRows[n - 2] puts n rows, the put's four parameters for each; made when first needed.
  std::vector<sqlite3_stmt*> putRows;

  Statements() = default;
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;
  ~Statements() {
    sqlite3_finalize(put);
    sqlite3_finalize(erase);
    sqlite3_finalize(eraseAll);
    for (sqlite3_stmt* statement : putRows) sqlite3_finalize(statement);
  }
};

namespace {

// The most rows one statement of a batch puts; more go in further statements.
constexpr std::size_t kRowsPerStatement = 32;

void BindRow(sqlite3_stmt* statement, int first, const std::string& key,
             const std::variant<int32_t, std::string>& value) {
  BindText(statement, first, key);
  if (const auto* number = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(statement, first + 1, kIntKind);
    sqlite3_bind_int(statement, first + 2, *number);
    sqlite3_bind_null(statement, first + 3);
  } else {
    sqlite3_bind_int(statement, first + 1, kStringKind);
    sqlite3_bind_null(statement, first + 2);
    BindText(statement, first + 3, std::get<std::string>(value));
  }
}

}  // namespace

SqliteSettings::SqliteSettings(const std::string& path, TimePoint openedAt) : path_(path) {
  std::string damage;
  OpenResult result = Open(damage);
  if (result == OpenResult::Damaged) {
    // Nothing of a damaged file is trusted, and nothing is ever written into it: the player's
    // old progress stays as it was, beside the new file, for whoever can mend it.
    Close();
    values_.clear();
    const std::string what = fmt::format("the settings database {} is damaged ({})", path_, damage);
    if (const std::string why = MoveAside(openedAt); !why.empty()) {
      error_ = fmt::format("{} and cannot be moved aside: {}", what, why);
      result = OpenResult::Failed;
    } else {
      Log::Error(fmt::format("{}; it is kept as {} and a new one starts empty", what, movedAside_));
      damage.clear();
      result = Open(damage);
      if (result == OpenResult::Damaged) {
        error_ = fmt::format("the new settings database {} is damaged too ({})", path_, damage);
        result = OpenResult::Failed;
      }
    }
  }
  // Memory only from here on. Above all, a file that could not be read must not be written over
  // by a game that believes it starts afresh.
  if (result != OpenResult::Ok) Close();
}

SqliteSettings::~SqliteSettings() {
  // A batch left open (its scope outlived the store) is stored with the rest.
  if (batchDepth_ > 0) {
    batchDepth_ = 1;
    EndBatch();
  }
  if (db_ != nullptr && (!pending_.empty() || pendingClear_)) SaveUnsaved();
  if (db_ != nullptr && (!pending_.empty() || pendingClear_)) {
    std::string keys;
    for (const std::string& key : UnsavedKeys()) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    Log::Error(
        fmt::format("settings: {} change(s) could not be stored in {} and are lost: {}", Unsaved(), path_, keys));
  }
  // The last connection to close also folds the WAL back into the database file.
  Close();
}

namespace {

// No file, or an empty one, and no log beside it: nothing of the player's is in it yet.
bool HoldsNothing(const std::string& path) {
  std::error_code ec;
  for (const std::string& file : {path, path + "-wal"}) {
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > 0) return false;
    if (ec && std::filesystem::exists(file, ec)) return false;
  }
  return true;
}

}  // namespace

SqliteSettings::OpenResult SqliteSettings::Open(std::string& damage) {
  const bool made = HoldsNothing(path_);
  // The store is used from one thread (its map is unguarded too), so SQLite's own mutexes are
  // left out.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    Fail("cannot open the settings database");
    return OpenResult::Failed;
  }
  // A file we may not write would refuse every change; better said once, up front.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error_ = fmt::format("the settings database {} is read-only", path_);
    return OpenResult::Failed;
  }
  // Closing folds the log into the database: not before the file has passed its checks.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A second copy of the game holding the file only delays a write briefly, then it fails.
  sqlite3_busy_timeout(db_, 100);
  // Both only read: a damaged file is found before anything is written.
  if (const OpenResult r = Check(damage); r != OpenResult::Ok) return r;
  if (const OpenResult r = LoadAll(damage); r != OpenResult::Ok) return r;

  // Each write is its own transaction, committed before the call returns. In WAL mode with
  // synchronous=NORMAL a commit is a write() into the log without an fsync: it survives the
  // process crashing or being killed, but a power cut may drop the last few commits. That is
  // the price of keeping a write in the tens of microseconds.
  // A file made now is made without waiting for the disk (six syncs, each tens of milliseconds
  // on a busy phone): a power cut meanwhile leaves at worst a damaged empty file, which the next
  // start moves aside for a new one.
  const std::string setup = std::string(made ? "PRAGMA synchronous=OFF;" : "") +
                            "PRAGMA journal_mode=WAL;"
                            "CREATE TABLE IF NOT EXISTS settings("
                            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT"
                            ") WITHOUT ROWID;"
                            "PRAGMA synchronous=NORMAL;";
  if (const int rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    if (IsDamage(rc)) {
      damage = sqlite3_errmsg(db_);
      return OpenResult::Damaged;
    }
    Fail("cannot set up the settings database");
    return OpenResult::Failed;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  statements_ = std::make_unique<Statements>();
  const std::pair<sqlite3_stmt**, const char*> prepared[] = {
      {&statements_->put, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)"},
      {&statements_->erase, "DELETE FROM settings WHERE key = ?1"},
      {&statements_->eraseAll, "DELETE FROM settings"},
  };
  for (const auto& [target, sql] : prepared) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) != SQLITE_OK) {
      Fail("cannot prepare the settings statements for");
      return OpenResult::Failed;
    }
  }
  return OpenResult::Ok;
}

// SQLite's own check of the pages and indexes, without the slow cross-check of every index entry
// against its row: a few milliseconds on a played file.
SqliteSettings::OpenResult SqliteSettings::Check(std::string& damage) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  std::string first;
  int problems = 0;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
      std::string line = ColumnText(check, 0);
      if (line == "ok") continue;
      if (problems++ == 0) first = std::move(line);
    }
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    if (IsDamage(rc)) {
      damage = sqlite3_errmsg(db_);
      return OpenResult::Damaged;
    }
    Fail("cannot check the settings database");
    return OpenResult::Failed;
  }
  if (problems > 0) {
    damage = problems == 1 ? first : fmt::format("{}; and {} more", first, problems - 1);
    return OpenResult::Damaged;
  }
  return OpenResult::Ok;
}

SqliteSettings::OpenResult SqliteSettings::LoadAll(std::string& damage) {
  // A new file has no table yet; it is made after the checks.
  sqlite3_stmt* exists = nullptr;
  bool hasTable = false;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", -1, &exists,
                         nullptr) == SQLITE_OK) {
    hasTable = sqlite3_step(exists) == SQLITE_ROW;
  }
  sqlite3_finalize(exists);
  if (!hasTable) return OpenResult::Ok;

  sqlite3_stmt* select = nullptr;
  if (const int rc =
          sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM settings", -1, &select, nullptr);
      rc != SQLITE_OK) {
    sqlite3_finalize(select);
    if (IsDamage(rc)) {
      damage = sqlite3_errmsg(db_);
      return OpenResult::Damaged;
    }
    Fail("cannot read the settings database");
    return OpenResult::Failed;
  }
  std::unordered_map<std::string, Value> loaded;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // Every row we write has a text key, a kind of ours and the column of that kind; anything
    // else came from broken pages, and the rest of the file is no more to be trusted than it.
    const int keyType = sqlite3_column_type(select, 0);
    std::string key = ColumnText(select, 0);
    const int kindType = sqlite3_column_type(select, 1);
    const sqlite3_int64 kind = sqlite3_column_int64(select, 1);
    const int valueType = sqlite3_column_type(select, kind == kStringKind ? 3 : 2);
    if (keyType != SQLITE_TEXT) {
      damage = "a row without a key";
    } else if (kindType != SQLITE_INTEGER || (kind != kIntKind && kind != kStringKind)) {
      damage = fmt::format("the row \"{}\" has no kind of ours", key);
    } else if (valueType != (kind == kStringKind ? SQLITE_TEXT : SQLITE_INTEGER)) {
      damage = fmt::format("the row \"{}\" has no value of its kind", key);
    }
    if (!damage.empty()) {
      sqlite3_finalize(select);
      return OpenResult::Damaged;
    }
    const sqlite3_int64 number = sqlite3_column_int64(select, 2);
    if (kind == kStringKind) {
      loaded.insert_or_assign(std::move(key), Value(ColumnText(select, 3)));
    } else if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
      loaded.insert_or_assign(std::move(key), Value(static_cast<int32_t>(number)));
    } else {
      // Well formed, but no value the game can hold; left in the file, kept out of the game.
      Log::WarningF("settings: ignoring the stored row \"{}\" of {}", key, path_);
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    if (IsDamage(rc)) {
      damage = sqlite3_errmsg(db_);
      return OpenResult::Damaged;
    }
    Fail("cannot read the settings database");
    return OpenResult::Failed;
  }
  values_ = std::move(loaded);
  return OpenResult::Ok;
}

void SqliteSettings::Close() {
  statements_.reset();
  sqlite3_close(db_);
  db_ = nullptr;
}

// Renames, so that the damaged bytes are kept exactly as they were. The log goes with the file:
// left behind, it would be read back into the new database.
std::string SqliteSettings::MoveAside(TimePoint openedAt) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string stamped = path_ + ".damaged-" + FileStamp(openedAt);
  std::string aside = stamped;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec); ++n)
    aside = stamped + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) return fmt::format("cannot rename it to {}: {}", aside, ec.message());
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string from = path_ + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) return fmt::format("it is {} now, but {} cannot follow it: {}", aside, from, ec.message());
  }
  movedAside_ = aside;
  return {};
}

void SqliteSettings::Fail(const std::string& what) {
  error_ = fmt::format("{} {}: {}", what, path_, sqlite3_errmsg(db_));
}

std::vector<std::string> SqliteSettings::UnsavedKeys() const {
  std::vector<std::string> keys;
  if (pendingClear_) keys.emplace_back("*");
  keys.insert(keys.end(), pending_.begin(), pending_.end());
  return keys;
}

int SqliteSettings::Write(const std::string& key) {
  const auto it = values_.find(key);
  sqlite3_stmt* statement = nullptr;
  if (it == values_.end()) {
    statement = statements_->erase;
    BindText(statement, 1, key);
  } else {
    statement = statements_->put;
    BindRow(statement, 1, key, it->second);
  }
  return RunWrite(statement);
}

int SqliteSettings::RunWrite(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) lastMessage_ = sqlite3_errmsg(db_);
  Rewind(statement);
  // A full disk may end the whole transaction or only the statement; either way none is left open.
  if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

int SqliteSettings::WriteRows(const std::vector<const std::string*>& keys) {
  if (keys.size() == 1) return Write(*keys.front());
  std::vector<sqlite3_stmt*>& made = statements_->putRows;
  if (made.size() < keys.size() - 1) made.resize(keys.size() - 1, nullptr);
  sqlite3_stmt*& statement = made[keys.size() - 2];
  if (statement == nullptr) {
    std::string sql = "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) VALUES";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::size_t n = 4 * i;
      sql += fmt::format("{}(?{}, ?{}, ?{}, ?{})", i == 0 ? "" : ", ", n + 1, n + 2, n + 3, n + 4);
    }
    if (const int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        rc != SQLITE_OK) {
      lastMessage_ = sqlite3_errmsg(db_);
      sqlite3_finalize(statement);
      statement = nullptr;
      return rc;
    }
  }
  for (std::size_t i = 0; i < keys.size(); ++i)
    BindRow(statement, static_cast<int>(4 * i + 1), *keys[i], values_.at(*keys[i]));
  return RunWrite(statement);
}

std::vector<std::string> SqliteSettings::WriteAll(const std::vector<std::string>& keys, int& rc) {
  rc = SQLITE_OK;
  std::vector<std::string> refused;
  std::vector<const std::string*> rows;
  for (const std::string& key : keys) {
    if (values_.contains(key)) {
      rows.push_back(&key);
    } else if (const int erased = Write(key); erased != SQLITE_OK) {
      rc = erased;
      refused.push_back(key);
    }
  }
  // A statement is stored whole or not at all.
  for (std::size_t first = 0; first < rows.size(); first += kRowsPerStatement) {
    const std::size_t end = std::min(rows.size(), first + kRowsPerStatement);
    const std::vector<const std::string*> part(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                               rows.begin() + static_cast<std::ptrdiff_t>(end));
    if (const int put = WriteRows(part); put != SQLITE_OK) {
      rc = put;
      for (const std::string* key : part) refused.push_back(*key);
    }
  }
  return refused;
}

// The file made to hold exactly what memory holds, in one transaction.
int SqliteSettings::Rebuild() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statements_->eraseAll);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    Rewind(statements_->eraseAll);
  }
  for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) rc = Write(it->first);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    lastMessage_ = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

// On a nearly full disk the log is what fills it: it only grows until a checkpoint of a thousand
// pages, which a small disk never reaches. Folding it into the database and cutting it back to
// nothing gives its space to the next write.
void SqliteSettings::Checkpoint() {
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqliteSettings::Changed(const std::string& key) {
  if (db_ == nullptr) return;
  if (batchDepth_ > 0) {
    batched_.insert(key);
    return;
  }
  int rc = Write(key);
  // Once when the disk first fills; after that the retry makes room once a second, so that the
  // game's writes meanwhile fail fast.
  if ((rc & 0xff) == SQLITE_FULL && pending_.empty() && !pendingClear_) {
    Checkpoint();
    rc = Write(key);
  }
  if (rc != SQLITE_OK) {
    Refused(key);
    CountPending();
    return;
  }
  pending_.erase(key);
  // The file takes writes again: what it refused before goes with this one.
  RetryPending();
  CountPending();
}

void SqliteSettings::Refused(const std::string& key) {
  // Said the first time a key is refused, not at every try after.
  if (!pending_.insert(key).second) return;
  const bool erase = !values_.contains(key);
  error_ = fmt::format("cannot {} \"{}\" {} {}: {}", erase ? "delete" : "store", key, erase ? "from" : "in", path_,
                       lastMessage_);
  Log::Error(error_);
}

void SqliteSettings::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0 || batched_.empty()) return;
  const std::vector<std::string> keys(batched_.begin(), batched_.end());
  batched_.clear();
  if (db_ == nullptr) return;
  int rc = SQLITE_OK;
  std::vector<std::string> refused = WriteAll(keys, rc);
  // As for a single write: room is made once when the disk first fills.
  if (!refused.empty() && (rc & 0xff) == SQLITE_FULL && pending_.empty() && !pendingClear_) {
    Checkpoint();
    refused = WriteAll(refused, rc);
  }
  for (const std::string& key : keys) {
    if (std::find(refused.begin(), refused.end(), key) != refused.end()) {
      Refused(key);
    } else {
      pending_.erase(key);
    }
  }
  if (refused.size() < keys.size()) RetryPending();
  CountPending();
}

void SqliteSettings::Persist(const std::string& key, const Value&) { Changed(key); }
void SqliteSettings::Erase(const std::string& key) { Changed(key); }

void SqliteSettings::EraseAll() {
  if (db_ == nullptr) return;
  // What a batch changed before is gone from memory too; what it changes after still waits for it.
  batched_.clear();
  // Nothing memory held before is waiting any more: the file is emptied, or rebuilt later.
  pending_.clear();
  int rc = sqlite3_step(statements_->eraseAll);
  Rewind(statements_->eraseAll);
  if (rc == SQLITE_DONE) {
    pendingClear_ = false;
  } else {
    if (!pendingClear_) {
      Fail("cannot delete every setting from");
      Log::Error(error_);
    }
    pendingClear_ = true;
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  CountPending();
}

void SqliteSettings::RetryPending() {
  if (pendingClear_) {
    if (Rebuild() != SQLITE_OK) return;
    pendingClear_ = false;
    pending_.clear();
    return;
  }
  // Together first, so that what a refused batch held is stored whole; then one at a time, so that
  // a key the file keeps refusing does not hold back the others.
  if (pending_.empty()) return;
  int rc = SQLITE_OK;
  const std::vector<std::string> refused = WriteAll({pending_.begin(), pending_.end()}, rc);
  std::erase_if(pending_, [&](const std::string& key) {
    return std::find(refused.begin(), refused.end(), key) == refused.end();
  });
  for (auto it = pending_.begin(); it != pending_.end();) it = Write(*it) == SQLITE_OK ? pending_.erase(it) : ++it;
}

bool SqliteSettings::Waiting(const std::string& key) const { return pendingClear_ || pending_.contains(key); }

bool SqliteSettings::SaveUnsaved() {
  if (db_ == nullptr || (pending_.empty() && !pendingClear_)) return Unsaved() == 0;
  Checkpoint();
  RetryPending();
  CountPending();
  return Unsaved() == 0;
}

void SqliteSettings::CountPending() {
  const std::size_t count = pending_.size() + (pendingClear_ ? 1 : 0);
  if (count == 0 && Unsaved() > 0) Log::Info(fmt::format("settings: every change is stored in {} again", path_));
  SetUnsaved(count);
}

}  // namespace engine
