#include "platform/settings.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>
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

void SettingsStore::SetInt(std::string_view key, int32_t value) {
  const auto it = values_.insert_or_assign(std::string(key), Value(value)).first;
  Persist(it->first, it->second);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  const auto it = values_.insert_or_assign(std::string(key), Value(std::string(value))).first;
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

}  // namespace

// Prepared once at open; keys and values only ever reach SQLite as bound parameters.
struct SqliteSettings::Statements {
  sqlite3_stmt* put = nullptr;    // ?1 key, ?2 kind, ?3 integer, ?4 text
  sqlite3_stmt* erase = nullptr;  // ?1 key
  sqlite3_stmt* eraseAll = nullptr;

  Statements() = default;
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;
  ~Statements() {
    sqlite3_finalize(put);
    sqlite3_finalize(erase);
    sqlite3_finalize(eraseAll);
  }
};

SqliteSettings::SqliteSettings(const std::string& path) : path_(path) {
  const bool opened = [this] {
    // The store is used from one thread (its map is unguarded too), so SQLite's own mutexes are
    // left out.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      Fail("cannot open the settings database");
      return false;
    }
    // A file we may not write would refuse every change; better said once, up front.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      error_ = fmt::format("the settings database {} is read-only", path_);
      return false;
    }
    // Each write is its own transaction, committed before the call returns. In WAL mode with
    // synchronous=NORMAL a commit is a write() into the log without an fsync: it survives the
    // process crashing or being killed, but a power cut may drop the last few commits. That is
    // the price of keeping a write in the tens of microseconds.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS settings("
        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT"
        ") WITHOUT ROWID;";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
      Fail("cannot set up the settings database");
      return false;
    }
    // A second copy of the game holding the file only delays a write briefly, then it fails.
    sqlite3_busy_timeout(db_, 100);

    statements_ = std::make_unique<Statements>();
    const std::pair<sqlite3_stmt**, const char*> prepared[] = {
        {&statements_->put, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)"},
        {&statements_->erase, "DELETE FROM settings WHERE key = ?1"},
        {&statements_->eraseAll, "DELETE FROM settings"},
    };
    for (const auto& [target, sql] : prepared) {
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) != SQLITE_OK) {
        Fail("cannot prepare the settings statements for");
        return false;
      }
    }
    LoadAll();
    return error_.empty();
  }();
  // Memory only from here on. Above all, a file that could not be read must not be written over
  // by a game that believes it starts afresh.
  if (!opened) {
    statements_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

SqliteSettings::~SqliteSettings() {
  statements_.reset();
  // The last connection to close also folds the WAL back into the database file.
  sqlite3_close(db_);
}

void SqliteSettings::Fail(const std::string& what) {
  error_ = fmt::format("{} {}: {}", what, path_, sqlite3_errmsg(db_));
}

void SqliteSettings::LoadAll() {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM settings", -1, &select, nullptr) !=
      SQLITE_OK) {
    Fail("cannot read the settings database");
    return;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = ColumnText(select, 0);
    const int kind = sqlite3_column_int(select, 1);
    const sqlite3_int64 number = sqlite3_column_int64(select, 2);
    if (kind == kStringKind) {
      values_.insert_or_assign(std::move(key), Value(ColumnText(select, 3)));
    } else if (kind == kIntKind && number >= std::numeric_limits<int32_t>::min() &&
               number <= std::numeric_limits<int32_t>::max()) {
      values_.insert_or_assign(std::move(key), Value(static_cast<int32_t>(number)));
    } else {
      // Not a row of ours; left in the file, kept out of the game.
      Log::WarningF("settings: ignoring the stored row \"{}\" of {}", key, path_);
    }
  }
  if (rc != SQLITE_DONE) Fail("cannot read the settings database");
  sqlite3_finalize(select);
}

void SqliteSettings::Persist(const std::string& key, const Value& value) {
  if (db_ == nullptr) return;
  sqlite3_stmt* put = statements_->put;
  BindText(put, 1, key);
  if (const auto* number = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(put, 2, kIntKind);
    sqlite3_bind_int(put, 3, *number);
    sqlite3_bind_null(put, 4);
  } else {
    sqlite3_bind_int(put, 2, kStringKind);
    sqlite3_bind_null(put, 3);
    BindText(put, 4, std::get<std::string>(value));
  }
  if (sqlite3_step(put) != SQLITE_DONE) {
    Fail(fmt::format("cannot store \"{}\" in", key));
    Log::Error(error_);
  }
  Rewind(put);
}

void SqliteSettings::Erase(const std::string& key) {
  if (db_ == nullptr) return;
  sqlite3_stmt* erase = statements_->erase;
  BindText(erase, 1, key);
  if (sqlite3_step(erase) != SQLITE_DONE) {
    Fail(fmt::format("cannot delete \"{}\" from", key));
    Log::Error(error_);
  }
  Rewind(erase);
}

void SqliteSettings::EraseAll() {
  if (db_ == nullptr) return;
  if (sqlite3_step(statements_->eraseAll) != SQLITE_DONE) {
    Fail("cannot delete every setting from");
    Log::Error(error_);
  }
  Rewind(statements_->eraseAll);
}

}  // namespace engine
