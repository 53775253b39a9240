#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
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
#include "platform/web_storage_settings.h"
#include "support/full_disk_vfs.h"
#include "support/test_engine.h"

namespace platform_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::MemorySettings;
using engine::SettingsStore;
using engine::SqliteSettings;
using engine::WebStorageSettings;
using testing_support::FullDiskVfs;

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

// The browser's storage as the page has it: items that outlive the store reading them, shared with
// other pages of the site (items without our prefix), and a quota that can refuse a write.
struct BrowserItems {
  std::map<std::string, std::string> items;
  bool full = false;
};

class FakeBrowserStorage final : public engine::KeyValueStorage {
 public:
  explicit FakeBrowserStorage(std::shared_ptr<BrowserItems> items) : items_(std::move(items)) {}
  std::vector<std::pair<std::string, std::string>> ItemsWithPrefix(std::string_view prefix) const override {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& item : items_->items)
      if (item.first.starts_with(prefix)) out.push_back(item);
    return out;
  }
  bool SetItem(const std::string& name, const std::string& value) override {
    if (items_->full) return false;
    items_->items[name] = value;
    return true;
  }
  void RemoveItem(const std::string& name) override { items_->items.erase(name); }

 private:
  std::shared_ptr<BrowserItems> items_;
};

std::unique_ptr<WebStorageSettings> OpenWebStore(const std::shared_ptr<BrowserItems>& items) {
  return std::make_unique<WebStorageSettings>(std::make_unique<FakeBrowserStorage>(items));
}

enum class Backend { Memory, Sqlite, WebStorage };
const char* BackendName(Backend backend) {
  switch (backend) {
    case Backend::Memory: return "Memory";
    case Backend::Sqlite: return "Sqlite";
    case Backend::WebStorage: return "WebStorage";
  }
  return "";
}
void PrintTo(Backend backend, std::ostream* os) { *os << BackendName(backend); }

std::unique_ptr<SettingsStore> OpenStore(Backend backend, const std::string& dbPath,
                                         const std::shared_ptr<BrowserItems>& browser) {
  if (backend == Backend::Memory) return std::make_unique<MemorySettings>();
  if (backend == Backend::WebStorage) return OpenWebStore(browser);
  return std::make_unique<SqliteSettings>(dbPath);
}

class SettingsWriteTest : public ::testing::TestWithParam<std::tuple<Backend, WriteCase>> {
 protected:
  TempDir dir_;
  std::string dbPath_ = dir_.path() + "/settings.db";
  std::shared_ptr<BrowserItems> browser_ = std::make_shared<BrowserItems>();
};

TEST_P(SettingsWriteTest, ReadsBackWhatWasWritten) {
  const auto& [backend, c] = GetParam();
  ASSERT_FALSE(dir_.path().empty());
  auto store = OpenStore(backend, dbPath_, browser_);
  c.act(*store);
  ExpectState(*store, c.after);

  if (backend == Backend::WebStorage) {
    // A reload: a new store reads the items the last one left.
    store.reset();
    SCOPED_TRACE("after reloading the page");
    ExpectState(*OpenWebStore(browser_), c.after);
    return;
  }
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
                         ::testing::Combine(::testing::Values(Backend::Memory, Backend::Sqlite, Backend::WebStorage),
                                            ::testing::ValuesIn(kWriteCases)),
                         [](const auto& test) {
                           return std::string(BackendName(std::get<0>(test.param))) + "_" +
                                  WriteCaseName(std::get<1>(test.param));
                         });

// ---- the browser's storage ------------------------------------------------------------------

// Every write is in the browser's items when the call returns, so a page closed right after keeps it.
TEST(WebStorageSettingsTest, EachWriteIsInTheBrowsersItemsWhenTheCallReturns) {
  auto browser = std::make_shared<BrowserItems>();
  auto store = OpenWebStore(browser);
  store->SetInt("PlayerLevel", 7);
  EXPECT_EQ(browser->items.at("jiachu:PlayerLevel"), "i:7");
  store->SetString("PlayerName", "小厨");
  EXPECT_EQ(browser->items.at("jiachu:PlayerName"), "s:小厨");
  store->DeleteKey("PlayerLevel");
  EXPECT_FALSE(browser->items.contains("jiachu:PlayerLevel"));
}

// The site's other items are not ours: read past, never deleted; an item of ours that does not read
// as a setting is left for a person to look at rather than dropped.
TEST(WebStorageSettingsTest, ItemsThatAreNotSettingsOfOursAreLeftAlone) {
  auto browser = std::make_shared<BrowserItems>();
  browser->items = {{"other-game:Gold", "i:5"},
                    {"jiachu:Gold", "i:12"},
                    {"jiachu:Broken", "x:1"},
                    {"jiachu:BadNumber", "i:12abc"},
                    {"jiachu:Text", "s:"}};
  LogCapture log;
  auto store = OpenWebStore(browser);
  ExpectState(*store, {{"Gold", 12},
                       {"Text", std::string()},
                       {"Broken", Absent{}},
                       {"BadNumber", Absent{}},
                       {"other-game:Gold", Absent{}}});
  EXPECT_THAT(store->Unreadable(), ::testing::UnorderedElementsAre("jiachu:Broken", "jiachu:BadNumber"));
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
  store->DeleteAll();
  EXPECT_EQ(browser->items, (std::map<std::string, std::string>{{"other-game:Gold", "i:5"}}));
}

// A full storage refuses: memory keeps the value, the change counts as unsaved and goes with the
// next write that gets through (or the engine's retry), as on a full disk.
TEST(WebStorageSettingsTest, ARefusedWriteWaitsAndGoesWithTheNextOne) {
  auto browser = std::make_shared<BrowserItems>();
  auto store = OpenWebStore(browser);
  std::vector<std::size_t> counts;
  store->AddUnsavedListener([&](std::size_t n) { counts.push_back(n); });
  store->SetInt("Gold", 1);
  browser->full = true;
  store->SetInt("Gold", 2);
  store->SetString("Bag", "米");
  EXPECT_EQ(store->GetInt("Gold"), 2);
  EXPECT_EQ(store->Unsaved(), 2u);
  EXPECT_EQ(browser->items.at("jiachu:Gold"), "i:1");
  EXPECT_FALSE(store->SaveUnsaved());
  // The same value again is still a change to store.
  browser->full = false;
  store->SetInt("Gold", 2);
  EXPECT_EQ(store->Unsaved(), 0u);
  EXPECT_EQ(browser->items.at("jiachu:Gold"), "i:2");
  EXPECT_EQ(browser->items.at("jiachu:Bag"), "s:米");
  EXPECT_THAT(counts, ::testing::ElementsAre(1u, 2u, 0u));
  ExpectState(*OpenWebStore(browser), {{"Gold", 2}, {"Bag", std::string("米")}});
}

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

// ---- writes kept together ---------------------------------------------------------------------

// What the file holds, read through a connection of its own.
void ExpectFile(const std::string& path, const std::vector<KeyState>& expected) {
  SCOPED_TRACE("the file");
  SqliteSettings file(path);
  ASSERT_TRUE(file.Ok()) << file.Error();
  ExpectState(file, expected);
}

// Memory shows a batch's writes at once; the file gets them, deletions and nested batches
// included, only when the outermost batch ends. A delete-all inside one takes what came before.
TEST(SqliteSettingsBatchTest, TheFileGetsABatchWhenItEnds) {
  TempDir dir;
  const std::string path = dir.path() + "/settings.db";
  SqliteSettings store(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  store.SetInt("LineGold", 1);
  store.SetString("OFFLINE_TIME", "a");
  store.SetInt("gone", 1);
  {
    const SettingsStore::Batch batch(store);
    store.SetInt("LineGold", 2);
    store.SetString("OFFLINE_TIME", "b");
    store.DeleteKey("gone");
    {
      const SettingsStore::Batch inner(store);
      store.SetInt("new", 3);
    }
    const std::vector<KeyState> after = {
        {"LineGold", 2}, {"OFFLINE_TIME", std::string("b")}, {"gone", Absent{}}, {"new", 3}};
    ExpectState(store, after);
    EXPECT_EQ(store.Unsaved(), 0u);
    ExpectFile(path, {{"LineGold", 1}, {"OFFLINE_TIME", std::string("a")}, {"gone", 1}, {"new", Absent{}}});
  }
  ExpectFile(path, {{"LineGold", 2}, {"OFFLINE_TIME", std::string("b")}, {"gone", Absent{}}, {"new", 3}});

  {
    const SettingsStore::Batch batch(store);
    store.SetInt("LineGold", 5);
    store.DeleteAll();
    store.SetInt("after", 6);
  }
  ExpectState(store, {{"LineGold", Absent{}}, {"after", 6}});
  ExpectFile(path, {{"LineGold", Absent{}}, {"OFFLINE_TIME", Absent{}}, {"new", Absent{}}, {"after", 6}});
}

// A batch the file refuses is kept whole: none of its values reach the file, all of them wait,
// and they are stored together once the file takes writes again. A key the file keeps refusing
// does not hold back the others for longer than that.
TEST(SqliteSettingsBatchTest, ARefusedBatchIsNeverHalfStored) {
  TempDir dir;
  const std::string path = dir.path() + "/settings.db";
  SqliteSettings store(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  store.SetInt("LineGold", 1);
  store.SetString("OFFLINE_TIME", "a");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.text_value = 'refused' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);

  LogCapture log;
  {
    const SettingsStore::Batch batch(store);
    store.SetInt("LineGold", 2);
    store.SetString("OFFLINE_TIME", "refused");
  }
  EXPECT_EQ(store.UnsavedKeys(), (std::vector<std::string>{"LineGold", "OFFLINE_TIME"}));
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
  ExpectFile(path, {{"LineGold", 1}, {"OFFLINE_TIME", std::string("a")}});

  // Still refused as a whole; the retry then stores the key that can be.
  EXPECT_FALSE(store.SaveUnsaved());
  EXPECT_EQ(store.UnsavedKeys(), std::vector<std::string>{"OFFLINE_TIME"});
  ExpectFile(path, {{"LineGold", 2}, {"OFFLINE_TIME", std::string("a")}});

  ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  {
    const SettingsStore::Batch batch(store);
    store.SetInt("LineGold", 3);
  }
  EXPECT_EQ(store.Unsaved(), 0u);
  ExpectFile(path, {{"LineGold", 3}, {"OFFLINE_TIME", std::string("refused")}});
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);  // each refusal said once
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

// ---- a full disk ----------------------------------------------------------------------------

// What a listener of the unsaved count heard, in order.
struct UnsavedCounts {
  std::vector<std::size_t> heard;
  void Attach(SettingsStore& store) {
    store.AddUnsavedListener([this](std::size_t n) { heard.push_back(n); });
  }
};

class SettingsFullDiskTest : public ::testing::Test {
 protected:
  FullDiskVfs disk_;
  TempDir dir_;
  std::string path_ = dir_.path() + "/settings.db";
};

// A write the disk refuses stays shown, counted and listed, and the file keeps what it had; the
// first write after room returns stores it too, whatever key that write is for.
TEST_F(SettingsFullDiskTest, ARefusedChangeIsKeptAndGoesWithTheNextWriteOnceThereIsRoom) {
  auto store = std::make_unique<SqliteSettings>(path_);
  ASSERT_TRUE(store->Ok()) << store->Error();
  UnsavedCounts counts;
  counts.Attach(*store);
  store->SetInt("PlayerLevel", 8);
  store->SetInt("gone", 1);
  EXPECT_EQ(store->Unsaved(), 0u);

  disk_.Fill();
  LogCapture log;
  store->SetInt("PlayerLevel", 8);  // what the file holds: nothing to write, nothing waits
  EXPECT_EQ(store->Unsaved(), 0u);
  store->SetInt("PlayerLevel", 9);
  store->SetInt("PlayerLevel", 10);  // the same key again: one change waiting, said once
  store->SetInt("PlayerLevel", 10);
  store->DeleteKey("gone");
  store->SetString("PlayerFoodBag", "1_3|2_5");
  EXPECT_GT(disk_.Refused(), 0);
  EXPECT_EQ(store->Unsaved(), 3u);
  EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"PlayerFoodBag", "PlayerLevel", "gone"}));
  EXPECT_EQ(log.Lines(LogLevel::Error),
            (std::vector<std::string>{"cannot store \"PlayerLevel\" in " + path_ + ": database or disk is full",
                                      "cannot delete \"gone\" from " + path_ + ": database or disk is full",
                                      "cannot store \"PlayerFoodBag\" in " + path_ + ": database or disk is full"}));
  ExpectState(*store, {{"PlayerLevel", 10}, {"gone", Absent{}}, {"PlayerFoodBag", std::string("1_3|2_5")}});
  {
    SCOPED_TRACE("the file meanwhile");
    SqliteSettings other(path_);
    ExpectState(other, {{"PlayerLevel", 8}, {"gone", 1}, {"PlayerFoodBag", Absent{}}});
  }
  EXPECT_FALSE(store->SaveUnsaved());

  disk_.Free();
  store->SetInt("other", 1);
  EXPECT_EQ(store->Unsaved(), 0u);
  EXPECT_EQ(counts.heard, (std::vector<std::size_t>{1, 2, 3, 0}));
  EXPECT_EQ(log.Lines(LogLevel::Info),
            std::vector<std::string>{"settings: every change is stored in " + path_ + " again"});
  store.reset();
  SqliteSettings reopened(path_);
  ExpectState(reopened,
              {{"PlayerLevel", 10}, {"gone", Absent{}}, {"PlayerFoodBag", std::string("1_3|2_5")}, {"other", 1}});
}

// The engine tries the refused changes again about once a second, with no write of the game's
// to carry them.
TEST_F(SettingsFullDiskTest, TheEngineRetriesWithoutAnotherWrite) {
  testing_support::EngineSetup setup;
  setup.persistentSettings = true;
  setup.registerGameComponents = false;
  testing_support::TestEngine t(setup);
  UnsavedCounts counts;
  counts.Attach(t->settings());
  disk_.Fill();
  engine::Settings::SetInt("PlayerLevel", 9);
  t->RunFor(3.0);
  EXPECT_EQ(t->settings().Unsaved(), 1u);
  disk_.Free();
  t->RunFor(1.05);
  EXPECT_EQ(t->settings().Unsaved(), 0u);
  EXPECT_EQ(counts.heard, (std::vector<std::size_t>{1, 0}));
  SqliteSettings file((t.dataDir() / "settings.db").string());
  ExpectState(file, {{"PlayerLevel", 9}});
}

// Every table case played while the disk is full, then stored by the retry alone (the engine's
// once a second) or by the store's close: the file ends as memory does, deletes and delete-alls
// included.
enum class Recovery { Retry, Close };

class SettingsFullDiskCaseTest : public ::testing::TestWithParam<std::tuple<Recovery, WriteCase>> {
 protected:
  FullDiskVfs disk_;
  TempDir dir_;
  std::string path_ = dir_.path() + "/settings.db";
};

TEST_P(SettingsFullDiskCaseTest, TheFileEndsAsMemoryOnceThereIsRoom) {
  const auto& [recovery, c] = GetParam();
  auto store = std::make_unique<SqliteSettings>(path_);
  ASSERT_TRUE(store->Ok()) << store->Error();
  // Something stored before, for the deletes to take away.
  for (const char* key : {"a", "b", "k", "n", "x"}) store->SetInt(key, 100);
  disk_.Fill();
  c.act(*store);
  ExpectState(*store, c.after);
  EXPECT_GT(store->Unsaved(), 0u);
  disk_.Free();
  if (recovery == Recovery::Retry) {
    EXPECT_TRUE(store->SaveUnsaved());
    EXPECT_EQ(store->Unsaved(), 0u);
  }
  store.reset();
  SqliteSettings reopened(path_);
  ASSERT_TRUE(reopened.Ok()) << reopened.Error();
  ExpectState(reopened, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFullDiskCaseTest,
                         ::testing::Combine(::testing::Values(Recovery::Retry, Recovery::Close),
                                            ::testing::ValuesIn(kWriteCases)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param) == Recovery::Retry ? "Retry_" : "Close_") +
                                  WriteCaseName(std::get<1>(test.param));
                         });

// Closed while the disk is still full: nothing claims the change was kept.
TEST_F(SettingsFullDiskTest, ClosingOnAFullDiskSaysWhatIsLost) {
  auto store = std::make_unique<SqliteSettings>(path_);
  store->SetInt("PlayerGold", 5);
  disk_.Fill();
  store->SetInt("PlayerGold", 6);
  store->SetString("PlayerSkillStr", "1|2");
  UnsavedCounts counts;
  counts.Attach(*store);
  LogCapture log;
  store.reset();
  EXPECT_EQ(log.Lines(LogLevel::Error),
            std::vector<std::string>{"settings: 2 change(s) could not be stored in " + path_ +
                                     " and are lost: \"PlayerGold\", \"PlayerSkillStr\""});
  EXPECT_TRUE(counts.heard.empty());  // still two
  disk_.Free();
  SqliteSettings reopened(path_);
  ExpectState(reopened, {{"PlayerGold", 5}, {"PlayerSkillStr", Absent{}}});
}

// A disk with room for a played file but not for a log that grows by every write: the log is
// folded back and cut down when the disk fills, so a long run of writes all get stored.
TEST_F(SettingsFullDiskTest, ASmallDiskHoldsAStoreThatFits) {
  const std::string bag(900, '7');
  auto store = std::make_unique<SqliteSettings>(path_);
  for (int i = 0; i < 12; ++i) store->SetString("key" + std::to_string(i), bag);
  // Closed once, as a played file is: its pages are in the database, not in the log.
  store.reset();
  store = std::make_unique<SqliteSettings>(path_);
  ASSERT_TRUE(store->Ok()) << store->Error();
  disk_.SetRoom(96 * 1024);
  // Values of one length, as the game's numbers and bag texts mostly are: the pages are rewritten
  // in place, and the database needs no room of its own to take the log back.
  for (int i = 0; i < 600; ++i) store->SetString("key" + std::to_string(i % 12), bag + std::to_string(1000 + i));
  EXPECT_GT(disk_.Refused(), 0);  // the disk did fill
  EXPECT_EQ(store->Unsaved(), 0u);
  store.reset();
  SqliteSettings reopened(path_);
  ExpectState(reopened, {{"key0", bag + "1588"}, {"key11", bag + "1599"}});
}

// Making a new file waits for no disk sync (there is nothing of the player's in it to lose),
// but the session's writes are still synced where they always were: at the checkpoint that
// closing makes.
TEST_F(SettingsFullDiskTest, ANewFileIsMadeWithoutSyncsAndItsWritesAreSyncedAtClose) {
  auto store = std::make_unique<SqliteSettings>(path_);
  ASSERT_TRUE(store->Ok()) << store->Error();
  EXPECT_EQ(disk_.Syncs(), 0);
  store->SetInt("PlayerLevel", 3);
  store.reset();
  EXPECT_GT(disk_.Syncs(), 0);
  ExpectFile(path_, {{"PlayerLevel", 3}});
}

// On a full disk a batch's values wait together, and the engine's retry stores them together.
TEST_F(SettingsFullDiskTest, ABatchOnAFullDiskWaitsWholeAndIsStoredOnceThereIsRoom) {
  auto store = std::make_unique<SqliteSettings>(path_);
  ASSERT_TRUE(store->Ok()) << store->Error();
  store->SetInt("LineGold", 1);
  store->SetString("OFFLINE_TIME", "a");
  disk_.Fill();
  {
    const SettingsStore::Batch batch(*store);
    store->SetInt("LineGold", 2);
    store->SetString("OFFLINE_TIME", "b");
  }
  EXPECT_GT(disk_.Refused(), 0);
  EXPECT_EQ(store->Unsaved(), 2u);
  ExpectFile(path_, {{"LineGold", 1}, {"OFFLINE_TIME", std::string("a")}});
  disk_.Free();
  EXPECT_TRUE(store->SaveUnsaved());
  store.reset();
  ExpectFile(path_, {{"LineGold", 2}, {"OFFLINE_TIME", std::string("b")}});
}

// ---- a damaged file -------------------------------------------------------------------------

// A played file: the game's keys, with bag texts long enough to spread it over several pages.
void WritePlayedFile(const std::string& path) {
  SqliteSettings store(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  for (int i = 0; i < 40; ++i) store.SetString("PlayerFoodBag" + std::to_string(i), std::string(300, 'a' + i % 26));
  store.SetInt("PlayerLevel", 9);
  store.SetInt("PlayerGold", 12345);
}

void Truncate(const std::string& path, std::uintmax_t size) { std::filesystem::resize_file(path, size); }

void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
  const char* reason;  // part of the logged line
};

const DamageCase kDamageCases[] = {
    {"TruncatedTo5000Bytes",
     [](const std::string& p) {
       WritePlayedFile(p);
       Truncate(p, 5000);
     },
     ""},
    {"TruncatedToHalf",
     [](const std::string& p) {
       WritePlayedFile(p);
       Truncate(p, std::filesystem::file_size(p) / 2);
     },
     ""},
    {"TruncatedToThePageBoundary",
     [](const std::string& p) {
       WritePlayedFile(p);
       Truncate(p, 8192);
     },
     ""},
    {"GarbageBytes", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(8192, 'x'); },
     "file is not a database"},
    {"PagesOverwritten",
     [](const std::string& p) {
       WritePlayedFile(p);
       std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
       f.seekp(4096 + 8);
       f << std::string(6000, '\x5a');
     },
     ""},
    // Rows a sound file of ours cannot hold: the checks of the pages pass them, the load does not.
    {"ARowWithoutAKey",
     [](const std::string& p) {
       Sql(p,
           "CREATE TABLE settings(key TEXT, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);"
           "INSERT INTO settings VALUES('PlayerLevel', 0, 9, NULL), (NULL, 0, 1, NULL);");
     },
     "a row without a key"},
    {"ARowOfAnotherKind",
     [](const std::string& p) {
       WritePlayedFile(p);
       Sql(p, "UPDATE settings SET kind = 7 WHERE key = 'PlayerLevel'");
     },
     "the row \"PlayerLevel\" has no kind of ours"},
    {"ATextRowWithoutText",
     [](const std::string& p) {
       WritePlayedFile(p);
       Sql(p, "UPDATE settings SET text_value = NULL WHERE key = 'PlayerFoodBag3'");
     },
     "the row \"PlayerFoodBag3\" has no value of its kind"},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileFixture : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_.path() + "/settings.db";
  // 26 December 2026, 03:15:00 local time.
  engine::TimePoint openedAt_ = [] {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 26;
    tm.tm_hour = 3;
    tm.tm_min = 15;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
  }();
};

class DamagedFileTest : public DamagedFileFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsKeptAsideUntouchedAndANewFileStartsEmpty) {
  GetParam().damage(path_);
  const std::string damaged = ReadFile(path_);
  const std::string aside = path_ + ".damaged-20261226-031500";

  LogCapture log;
  auto store = std::make_unique<SqliteSettings>(path_, openedAt_);
  ASSERT_TRUE(store->Ok()) << store->Error();
  EXPECT_EQ(store->MovedAside(), aside);
  EXPECT_EQ(ReadFile(aside), damaged);
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::StartsWith("the settings database " + path_ + " is damaged ("));
  EXPECT_THAT(errors[0], ::testing::HasSubstr(GetParam().reason));
  EXPECT_THAT(errors[0], ::testing::EndsWith("; it is kept as " + aside + " and a new one starts empty"));

  // Nothing of the damaged file reaches the game, and the new one works as any other.
  ExpectState(*store, {{"PlayerLevel", Absent{}}, {"PlayerGold", Absent{}}, {"PlayerFoodBag3", Absent{}}});
  store->SetInt("PlayerLevel", 1);
  store.reset();
  EXPECT_EQ(ReadFile(aside), damaged);
  LogCapture again;
  SqliteSettings reopened(path_, openedAt_);
  ASSERT_TRUE(reopened.Ok()) << reopened.Error();
  EXPECT_EQ(reopened.MovedAside(), "");
  EXPECT_TRUE(again.Entries().empty());
  ExpectState(reopened, {{"PlayerLevel", 1}});
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The log of a file killed mid-run goes with it (replayed into the new file it would bring the
// old pages back), and a second damage in the same second does not overwrite the first.
TEST_F(DamagedFileFixture, TheLogGoesAlongAndEarlierCopiesStay) {
  std::filesystem::path live = dir_.path() + "/live";
  std::filesystem::create_directory(live);
  const std::string livePath = (live / "settings.db").string();
  {
    WritePlayedFile(livePath);
    SqliteSettings open(livePath);
    open.SetInt("PlayerLevel", 10);
    // A copy while it runs, as a kill would leave it: the last writes in the log only.
    for (const char* suffix : {"", "-wal"}) std::filesystem::copy_file(livePath + suffix, path_ + suffix);
  }
  ASSERT_TRUE(std::filesystem::exists(path_ + "-wal"));
  Truncate(path_, 5000);
  const std::string log = ReadFile(path_ + "-wal");
  std::ofstream(path_ + ".damaged-20261226-031500", std::ios::binary) << "an earlier one";

  SqliteSettings store(path_, openedAt_);
  ASSERT_TRUE(store.Ok()) << store.Error();
  const std::string aside = path_ + ".damaged-20261226-031500-2";
  EXPECT_EQ(store.MovedAside(), aside);
  EXPECT_EQ(ReadFile(aside + "-wal"), log);
  EXPECT_EQ(ReadFile(path_ + ".damaged-20261226-031500"), "an earlier one");
  ExpectState(store, {{"PlayerLevel", Absent{}}});
}

// When the file cannot be moved aside (here its new name would be too long for the file system),
// the game does not start afresh on top of it: memory only, and the file as it was.
TEST_F(DamagedFileFixture, ADamagedFileThatCannotMoveIsLeftAsItIsAndTheStoreKeepsToMemory) {
  const std::string path = dir_.path() + "/" + std::string(240, 's') + ".db";
  std::ofstream(path, std::ios::binary) << std::string(8192, 'x');
  const std::string before = ReadFile(path);
  SqliteSettings store(path, openedAt_);
  EXPECT_FALSE(store.Ok());
  EXPECT_THAT(store.Error(), ::testing::StartsWith("the settings database " + path + " is damaged ("));
  EXPECT_THAT(store.Error(), ::testing::HasSubstr("and cannot be moved aside: cannot rename it to"));
  EXPECT_EQ(store.MovedAside(), "");
  store.SetInt("PlayerLevel", 2);
  ExpectState(store, {{"PlayerLevel", 2}});
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace platform_test
