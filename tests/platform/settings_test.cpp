#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/settings.h"

namespace platform_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::MemorySettings;
using engine::SettingsStore;
using engine::SqliteSettings;

// A fresh folder under /tmp, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = "/tmp/jiachu-settings-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- what a key reads as --------------------------------------------------------------------

struct Absent {};
using Expected = std::variant<Absent, int32_t, std::string>;

struct KeyState {
  std::string key;
  Expected state;
};

// Every way of reading the key must agree, defaults included: a default must never stand in for
// a stored value (an empty string above all), nor a value of the other kind for a default.
void ExpectState(const SettingsStore& store, const std::vector<KeyState>& expected) {
  for (const auto& [key, state] : expected) {
    SCOPED_TRACE("key \"" + key + "\"");
    if (const auto* number = std::get_if<int32_t>(&state)) {
      EXPECT_TRUE(store.HasKey(key));
      EXPECT_EQ(store.GetInt(key), *number);
      EXPECT_EQ(store.GetInt(key, *number == 42 ? 43 : 42), *number);
      EXPECT_EQ(store.GetString(key), std::nullopt);
      EXPECT_EQ(store.GetString(key, "默认"), "默认");
    } else if (const auto* text = std::get_if<std::string>(&state)) {
      EXPECT_TRUE(store.HasKey(key));
      EXPECT_EQ(store.GetString(key), *text);
      EXPECT_EQ(store.GetString(key, "默认"), *text);
      EXPECT_EQ(store.GetInt(key), std::nullopt);
      EXPECT_EQ(store.GetInt(key, 42), 42);
    } else {
      EXPECT_FALSE(store.HasKey(key));
      EXPECT_EQ(store.GetInt(key), std::nullopt);
      EXPECT_EQ(store.GetInt(key, 42), 42);
      EXPECT_EQ(store.GetString(key), std::nullopt);
      EXPECT_EQ(store.GetString(key, "默认"), "默认");
    }
  }
}

// ---- one table of writes, played on every backend -------------------------------------------

struct WriteCase {
  const char* name;
  std::function<void(SettingsStore&)> act;
  std::vector<KeyState> after;
};

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

const WriteCase kWriteCases[] = {
    {"IntegersRoundTrip",
     [](SettingsStore& s) {
       s.SetInt("zero", 0);
       s.SetInt("coins", -250);
       s.SetInt("min", kMin);
       s.SetInt("max", kMax);
     },
     {{"zero", 0}, {"coins", -250}, {"min", kMin}, {"max", kMax}}},
    {"StringsRoundTrip",
     [](SettingsStore& s) {
       s.SetString("dish", "麻婆豆腐");
       s.SetString("empty", "");
       s.SetString("mixed", "Lv.3 厨师 🍜 \"quoted\" 'x'; DROP TABLE settings;--");
       s.SetString("厨房名", "小 厨 房");
     },
     {{"dish", std::string("麻婆豆腐")},
      {"empty", std::string()},
      {"mixed", std::string("Lv.3 厨师 🍜 \"quoted\" 'x'; DROP TABLE settings;--")},
      {"厨房名", std::string("小 厨 房")}}},
    {"IntOverStringReplacesIt",
     [](SettingsStore& s) {
       s.SetString("k", "汤");
       s.SetInt("k", 7);
     },
     {{"k", 7}}},
    {"StringOverIntReplacesIt",
     [](SettingsStore& s) {
       s.SetInt("k", 7);
       s.SetString("k", "");
     },
     {{"k", std::string()}}},
    {"LastWriteWins",
     [](SettingsStore& s) {
       s.SetInt("n", 1);
       s.SetInt("n", -2);
       s.SetString("t", "旧");
       s.SetString("t", "新");
     },
     {{"n", -2}, {"t", std::string("新")}}},
    {"KeysAreExact",
     [](SettingsStore& s) {
       s.SetInt("a", 1);
       s.SetInt("ab", 2);
       s.SetInt("A", 3);
       s.SetInt("", 4);
     },
     {{"a", 1}, {"ab", 2}, {"A", 3}, {"", 4}, {"a ", Absent{}}, {" ", Absent{}}}},
    {"DeleteKeyRemovesEitherKindAndOnlyThat",
     [](SettingsStore& s) {
       s.SetInt("a", 1);
       s.SetString("b", "乙");
       s.SetInt("ab", 3);
       s.DeleteKey("a");
       s.DeleteKey("b");
     },
     {{"a", Absent{}}, {"b", Absent{}}, {"ab", 3}}},
    {"DeletingAMissingKeyIsHarmless",
     [](SettingsStore& s) {
       s.DeleteKey("never");
       s.SetInt("x", 5);
       s.DeleteKey("never");
     },
     {{"never", Absent{}}, {"x", 5}}},
    {"AKeyCanComeBackAfterDeletion",
     [](SettingsStore& s) {
       s.SetString("k", "一");
       s.DeleteKey("k");
       s.SetInt("k", 3);
     },
     {{"k", 3}}},
    {"DeleteAllThenWriteAgain",
     [](SettingsStore& s) {
       s.SetInt("a", 1);
       s.SetString("b", "乙");
       s.DeleteAll();
       s.SetString("c", "丙");
     },
     {{"a", Absent{}}, {"b", Absent{}}, {"c", std::string("丙")}}},
};

std::string WriteCaseName(const WriteCase& c) { return c.name; }
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

enum class Backend { Memory, Sqlite };
void PrintTo(Backend backend, std::ostream* os) { *os << (backend == Backend::Memory ? "Memory" : "Sqlite"); }

std::unique_ptr<SettingsStore> OpenStore(Backend backend, const std::string& dbPath) {
  if (backend == Backend::Memory) return std::make_unique<MemorySettings>();
  return std::make_unique<SqliteSettings>(dbPath);
}

class SettingsWriteTest : public ::testing::TestWithParam<std::tuple<Backend, WriteCase>> {
 protected:
  TempDir dir_;
  std::string dbPath_ = dir_.path() + "/settings.db";
};

TEST_P(SettingsWriteTest, ReadsBackWhatWasWritten) {
  const auto& [backend, c] = GetParam();
  ASSERT_FALSE(dir_.path().empty());
  auto store = OpenStore(backend, dbPath_);
  c.act(*store);
  ExpectState(*store, c.after);

  if (backend != Backend::Sqlite) return;
  // The file must tell the same story to a store that starts from it.
  EXPECT_TRUE(std::filesystem::exists(dbPath_));
  store.reset();
  SqliteSettings reopened(dbPath_);
  ASSERT_TRUE(reopened.Ok()) << reopened.Error();
  SCOPED_TRACE("after reopening");
  ExpectState(reopened, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWriteTest,
                         ::testing::Combine(::testing::Values(Backend::Memory, Backend::Sqlite),
                                            ::testing::ValuesIn(kWriteCases)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param) == Backend::Memory ? "Memory_" : "Sqlite_") +
                                  WriteCaseName(std::get<1>(test.param));
                         });

// ---- the file across sessions ---------------------------------------------------------------

TEST(SqliteSettingsTest, EachSessionBuildsOnTheLast) {
  TempDir dir;
  const std::string path = dir.path() + "/settings.db";
  std::optional<SqliteSettings> store;
  const auto nextSession = [&] {
    store.reset();
    store.emplace(path);
    ASSERT_TRUE(store->Ok()) << store->Error();
    EXPECT_EQ(store->Error(), "");
    EXPECT_EQ(store->Path(), path);
  };

  nextSession();
  store->SetInt("coins", 10);
  store->SetString("name", "阿福");
  store->SetInt("gone", 1);

  nextSession();
  ExpectState(*store, {{"coins", 10}, {"name", std::string("阿福")}, {"gone", 1}});
  store->SetInt("coins", -10);
  store->SetInt("name", 2);
  store->DeleteKey("gone");
  store->SetString("new", "");

  nextSession();
  ExpectState(*store, {{"coins", -10}, {"name", 2}, {"gone", Absent{}}, {"new", std::string()}});
  store->DeleteAll();

  nextSession();
  ExpectState(*store, {{"coins", Absent{}}, {"name", Absent{}}, {"new", Absent{}}});
}

// ---- a file that cannot be used -------------------------------------------------------------

struct UnusableCase {
  const char* name;
  // Returns the path to open, preparing whatever sits there.
  std::function<std::string(const std::string& dir)> prepare;
};

const UnusableCase kUnusableCases[] = {
    {"FolderDoesNotExist", [](const std::string& dir) { return dir + "/missing/settings.db"; }},
    {"PathIsAFolder", [](const std::string& dir) { return dir; }},
    {"FileIsNoDatabase",
     [](const std::string& dir) {
       const std::string path = dir + "/settings.db";
       std::ofstream(path, std::ios::binary) << std::string(8192, 'x');
       return path;
     }},
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableFileTest : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableFileTest, ReportsThePathAndKeepsWorkingInMemory) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = GetParam().prepare(dir.path());
  const bool wasFile = std::filesystem::is_regular_file(path);
  const std::string before = wasFile ? ReadFile(path) : "";

  SqliteSettings store(path);
  EXPECT_FALSE(store.Ok());
  EXPECT_NE(store.Error().find(path), std::string::npos) << store.Error();
  EXPECT_EQ(store.Path(), path);

  // Said once, at open; the writes themselves are quiet.
  LogCapture log;
  store.SetInt("coins", 3);
  store.SetString("dish", "饺子");
  store.SetInt("gone", 1);
  store.DeleteKey("gone");
  store.DeleteAll();
  store.SetInt("coins", 3);
  store.SetString("dish", "饺子");
  ExpectState(store, {{"coins", 3}, {"dish", std::string("饺子")}, {"gone", Absent{}}});
  EXPECT_TRUE(log.Entries().empty());

  // A file we could not read is the player's progress all the same: it is never written over.
  if (wasFile) {
    EXPECT_EQ(ReadFile(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableFileTest, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- a write the database refuses -----------------------------------------------------------

TEST(SqliteSettingsTest, AFailedWriteIsLoggedAndTheValueStaysInMemory) {
  TempDir dir;
  const std::string path = dir.path() + "/settings.db";
  SqliteSettings store(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  store.SetInt("blocked", 1);

  // Another connection makes the database refuse one key.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'blocked' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  sqlite3_close(other);

  LogCapture log;
  store.SetInt("blocked", 2);
  const std::string line = "cannot store \"blocked\" in " + path + ": refused";
  EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{line});
  EXPECT_EQ(store.Error(), line);
  EXPECT_TRUE(store.Ok());
  ExpectState(store, {{"blocked", 2}});

  // The other keys are still written, and the refused one keeps its last stored value.
  store.SetString("other", "照常");
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  SqliteSettings reopened(path);
  ASSERT_TRUE(reopened.Ok()) << reopened.Error();
  ExpectState(reopened, {{"blocked", 1}, {"other", std::string("照常")}});
}

// ---- a killed process keeps every write that returned ---------------------------------------

class SettingsKillTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SettingsKillTest, WritesSurviveSigkillRightAfterTheCall) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.path() + "/settings.db";
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SqliteSettings store(path);
    if (!store.Ok()) _exit(2);
    GetParam().act(store);
    std::raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  // The log was never folded back, so what we read comes from a store that was not closed.
  EXPECT_TRUE(std::filesystem::exists(path + "-wal"));
  SqliteSettings reopened(path);
  ASSERT_TRUE(reopened.Ok()) << reopened.Error();
  ExpectState(reopened, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsKillTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& test) { return WriteCaseName(test.param); });

}  // namespace
}  // namespace platform_test
