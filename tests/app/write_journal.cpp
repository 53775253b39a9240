// Loaded into the game by the crash-durability check (LD_PRELOAD); never part of the game. It
// stands in front of SQLite's sqlite3_step and, for every statement that writes:
//   - appends the statement with its values ("P" + SQL + NUL) to $JIACHU_WRITE_JOURNAL before the
//     step, and "D" + NUL once the step has committed ("F" + NUL when it failed), so the checker
//     knows every write the killed process had committed and the one it may have been in;
//   - with $JIACHU_KILL_AFTER_WRITE=N, kills the process with SIGKILL right after the Nth
//     committed write: before its "D" mark when $JIACHU_KILL_BEFORE_MARK is 1, after it otherwise.
// A write outside an automatic commit is marked "X" + NUL: the checker cannot tell when an explicit
// transaction commits, and says so.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using StepFn = int (*)(sqlite3_stmt*);

struct Journal {
  StepFn real = reinterpret_cast<StepFn>(dlsym(RTLD_NEXT, "sqlite3_step"));
  int fd = -1;
  long killAfter = 0;
  bool killBeforeMark = false;
  long committed = 0;

  Journal() {
    if (const char* path = std::getenv("JIACHU_WRITE_JOURNAL")) fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (const char* n = std::getenv("JIACHU_KILL_AFTER_WRITE")) killAfter = std::strtol(n, nullptr, 10);
    if (const char* before = std::getenv("JIACHU_KILL_BEFORE_MARK")) killBeforeMark = before[0] == '1';
  }

  // One write call per record, so a kill never leaves half of one.
  void Append(std::string record) const {
    if (fd < 0) return;
    record.push_back('\0');
    if (::write(fd, record.data(), record.size()) < 0) std::abort();
  }
};

Journal& TheJournal() {
  static Journal journal;
  return journal;
}

}  // namespace

extern "C" int sqlite3_step(sqlite3_stmt* statement) {
  Journal& journal = TheJournal();
  if (sqlite3_stmt_readonly(statement) != 0) return journal.real(statement);
  sqlite3* db = sqlite3_db_handle(statement);
  if (sqlite3_get_autocommit(db) == 0) {
    journal.Append("X");
    return journal.real(statement);
  }
  char* sql = sqlite3_expanded_sql(statement);
  journal.Append(std::string("P") + (sql != nullptr ? sql : ""));
  sqlite3_free(sql);
  const int rc = journal.real(statement);
  if (rc != SQLITE_DONE) {
    journal.Append("F");
    return rc;
  }
  ++journal.committed;
  const bool killNow = journal.killAfter > 0 && journal.committed == journal.killAfter;
  if (killNow && journal.killBeforeMark) ::raise(SIGKILL);
  journal.Append("D");
  if (killNow) ::raise(SIGKILL);
  return rc;
}
