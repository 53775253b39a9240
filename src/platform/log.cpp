#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::vector<std::shared_ptr<LogSink>>& Sinks() {
  static std::vector<std::shared_ptr<LogSink>> sinks;
  return sinks;
}

// Waiting info lines are written out at this size even before their second is up.
constexpr std::size_t kBatchBytes = 64 * 1024;

// Every part of the bytes, or as much as the disk takes.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Cuts a file down to its last `bytes`, from the start of a line.
void KeepTail(const std::string& file, std::uintmax_t bytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size <= bytes) return;
  std::string tail;
  {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size - bytes));
    tail.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t lineStart = tail.find('\n');
  tail.erase(0, lineStart == std::string::npos ? tail.size() : lineStart + 1);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << tail;
}

// The log files a crash signal writes out; plain slots, as a signal handler may read them.
constexpr int kCrashSlots = 8;
std::atomic<FileSink*> g_crashSinks[kCrashSlots];

void RegisterForCrash(FileSink* sink) {
  for (auto& slot : g_crashSinks) {
    FileSink* empty = nullptr;
    if (slot.compare_exchange_strong(empty, sink)) return;
  }
}

void UnregisterForCrash(FileSink* sink) {
  for (auto& slot : g_crashSinks) {
    FileSink* mine = sink;
    if (slot.compare_exchange_strong(mine, nullptr)) return;
  }
}

// Faults only: an interrupt or termination request is the front-end's to turn into a clean quit.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[std::size(kCrashSignals)];

void OnCrashSignal(int signal, siginfo_t* info, void* /*context*/) {
  // The handler that was there comes back first, so that the fault ends as it would have (a
  // sanitizer's report included), and a fault while writing out too.
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
    if (kCrashSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
  for (auto& slot : g_crashSinks)
    if (FileSink* sink = slot.load()) sink->WriteOutForCrash();
  // A fault comes again when the instruction runs again; a signal someone sent has to be sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

bool IsPathChar(char c) {
  return c != '\0' && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::strchr("._-/~", c) != nullptr);
}

std::string& DataFolderPath() {
  static std::string folder;
  return folder;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void ConsoleSink::Write(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

FileSink::FileSink(const std::string& path, FileSinkOptions options) : path_(path), options_(std::move(options)) {
  Open(true);
  RegisterForCrash(this);
}

FileSink::~FileSink() {
  UnregisterForCrash(this);
  WriteOut();
  if (fd_ >= 0) ::close(fd_);
}

std::string FileSink::AsideName(const std::string& path, int n) {
  const std::filesystem::path p(path);
  std::filesystem::path name = p.stem();
  name += '.';
  name += std::to_string(n);
  name += p.extension();
  return (p.parent_path() / name).string();
}

double FileSink::Now() const {
  if (options_.clock) return options_.clock();
  // The coarse clocks (a few milliseconds fine) cost a fraction of the exact ones, read on every line.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void FileSink::Open(bool fresh) {
  struct stat info {};
  const bool exists = ::stat(path_.c_str(), &info) == 0;
  // A new run, or a full file: what is there moves aside (an earlier run's file over the cap, as an
  // older build left them, keeps its last part only).
  if (exists && info.st_size > 0) MoveAside(fresh);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  size_ = 0;
}

void FileSink::MoveAside(bool trimOld) {
  if (options_.keepOld <= 0) return;  // the caller truncates
  for (int n = options_.keepOld - 1; n >= 1; --n)
    std::rename(AsideName(path_, n).c_str(), AsideName(path_, n + 1).c_str());
  const std::string first = AsideName(path_, 1);
  if (std::rename(path_.c_str(), first.c_str()) != 0) return;
  if (trimOld && options_.maxBytes > 0) KeepTail(first, options_.maxBytes);
}

void FileSink::Write(LogLevel level, std::string_view text) {
  if (fd_ < 0) return;
  timespec wall{};
  clock_gettime(CLOCK_REALTIME_COARSE, &wall);
  const std::time_t now = wall.tv_sec;
  if (now != stampSecond_) {
    // One stamp a second: the local time's conversion is most of a line's cost otherwise.
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    stamp_.assign(stamp, n);
    stampSecond_ = now;
  }
  const char* name = LogLevelName(level);
  char played[32] = "";
  if (options_.gameClock) std::snprintf(played, sizeof played, " t=%.2f", options_.gameClock());
  const std::size_t prefix = stamp_.size() + std::strlen(played);
  std::size_t length = prefix + 2 + std::strlen(name) + 2 + text.size() + 1;
  if (options_.maxBytes > 0 && length > options_.maxBytes) {
    // A line longer than a whole file is cut to fit, at a character's start.
    const std::size_t over = length - static_cast<std::size_t>(options_.maxBytes);
    std::size_t keep = over < text.size() ? text.size() - over : 0;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    text = text.substr(0, keep);
    length = prefix + 2 + std::strlen(name) + 2 + text.size() + 1;
  }
  if (options_.maxBytes > 0 && size_ > 0 && size_ + length > options_.maxBytes) {
    WriteOut();
    ::close(fd_);
    if (options_.keepOld > 0) MoveAside(false);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    size_ = 0;
    if (fd_ < 0) return;
  }
  if (waiting_.empty()) oldestWaiting_ = Now();
  waiting_ += stamp_;
  waiting_ += played;
  waiting_ += " [";
  waiting_ += name;
  waiting_ += "] ";
  waiting_ += text;
  waiting_ += '\n';
  size_ += length;
  if (level != LogLevel::Info || waiting_.size() >= kBatchBytes) {
    WriteOut();
  } else {
    FlushIfDue();
  }
}

void FileSink::Flush() { WriteOut(); }

void FileSink::FlushIfDue() {
  if (!waiting_.empty() && Now() - oldestWaiting_ >= options_.flushSeconds) WriteOut();
}

void FileSink::WriteOut() {
  if (waiting_.empty() || fd_ < 0) return;
  WriteAll(fd_, waiting_.data(), waiting_.size());
  // Lines a full disk refused are dropped: the log never holds the game's memory hostage.
  waiting_.clear();
}

void FileSink::WriteOutForCrash() {
  if (fd_ < 0 || waiting_.empty()) return;
  WriteAll(fd_, waiting_.data(), waiting_.size());
  // Written: a sanitizer's report may still run exit handlers that close this sink, and its
  // lines must not go in twice. Clearing only sets the length, nothing is freed.
  waiting_.clear();
}

void MemorySink::Write(LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); }

void Log::Write(LogLevel level, std::string_view text) {
  // A sink may detach another while we write, so walk a snapshot.
  auto& sinks = Sinks();
  if (sinks.empty()) return;
  std::string relative;
  const std::string& folder = DataFolderPath();
  if (!folder.empty() && text.find(folder) != std::string_view::npos) {
    relative = RelativeToDataFolder(text);
    text = relative;
  }
  if (sinks.size() == 1) {
    auto keep = sinks.front();
    keep->Write(level, text);
    return;
  }
  const auto snapshot = sinks;
  for (const auto& sink : snapshot) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& sinks = Sinks();
  if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& sinks = Sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() { Sinks().clear(); }

void Log::Flush() {
  const auto snapshot = Sinks();
  for (const auto& sink : snapshot) sink->Flush();
}

void Log::FlushOnCrashSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(kCrashSignals[i], &action, &g_previous[i]);
  }
}

void Log::SetDataFolder(const std::string& folder) {
  // The folder itself ("/") would match every path.
  DataFolderPath() = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  if (DataFolderPath() == "/") DataFolderPath().clear();
}

const std::string& Log::DataFolder() { return DataFolderPath(); }

std::string Log::RelativeToDataFolder(std::string_view text) {
  const std::string& folder = DataFolderPath();
  if (folder.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(folder); at != std::string_view::npos; at = text.find(folder, from)) {
    const std::size_t after = at + folder.size();
    const char next = after < text.size() ? text[after] : '\0';
    // Only the folder as a whole path: "/mnt/data/jiachu" and "/data/jiachu-old" are other folders.
    const bool starts = at == 0 || !IsPathChar(text[at - 1]);
    if (starts && next == '/') {
      out.append(text, from, at - from);
      from = after + 1;
    } else if (starts && (next == '\0' || !IsPathChar(next))) {
      out.append(text, from, at - from);
      out += '.';
      from = after;
    } else {
      out.append(text, from, after - from);
      from = after;
    }
  }
  out.append(text, from);
  return out;
}

LogCapture::LogCapture() : sink_(std::make_shared<MemorySink>()) { Log::AddSink(sink_); }

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(Entries().begin(), Entries().end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(Entries().begin(), Entries().end(), [&](const LogEntry& e) { return e.text == text; });
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : Entries())
    if (e.level == level) out.push_back(e.text);
  return out;
}

}  // namespace engine
