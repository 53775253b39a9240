// A disk that fills up, for the stored settings: an SQLite file layer over the real one, made the
// default while it lives, that refuses (SQLITE_FULL) any write that would grow its files beyond
// the room left. Shrinking or deleting a file gives its room back, as on a real disk. It also
// counts the syncs asked of it.
#pragma once

#include <cstdint>
#include <limits>

struct sqlite3_vfs;

namespace testing_support {

class FullDiskVfs {
 public:
  static constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max() / 4;

  explicit FullDiskVfs(int64_t room = kUnlimited);
  ~FullDiskVfs();
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  // The bytes the files may still grow by.
  void SetRoom(int64_t bytes) { room_ = bytes; }
  int64_t Room() const { return room_; }
  void Fill() { room_ = 0; }
  void Free() { room_ = kUnlimited; }
  // Writes refused so far.
  int64_t Refused() const { return refused_; }
  // The times a file was made to reach the disk (fsync) so far.
  int64_t Syncs() const { return syncs_; }
  void Synced() { ++syncs_; }

  // Growth of `bytes`: taken from the room, or refused.
  bool Take(int64_t bytes);
  void GiveBack(int64_t bytes) { room_ += bytes; }
  sqlite3_vfs* Base() const { return base_; }

 private:
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs* vfs_ = nullptr;
  int64_t room_;
  int64_t refused_ = 0;
  int64_t syncs_ = 0;
};

}  // namespace testing_support
