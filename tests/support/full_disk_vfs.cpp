/*
 * Puts a byte budget between SQLite and its default file layer. The constructor registers a VFS
 * whose Open hands SQLite a CappedFile with the kMethods table, so later calls on that file land
 * in the functions here and are passed on to the real file behind it. Write and Truncate ask Take
 * before a file grows, while Truncate and Delete report freed bytes through GiveBack, so all files
 * opened through one FullDiskVfs share one room. The object must outlive every connection opened
 * through it.
 */
#include "support/full_disk_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace testing_support {
namespace {

// Our file: the real one follows it in the same allocation.
struct CappedFile {
  // Must stay the first member: SQLite only knows this part, and Real and Disk cast its pointer
  // back to the whole CappedFile.
  sqlite3_file base;
  sqlite3_file* real;
  FullDiskVfs* disk;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CappedFile*>(f)->real; }
FullDiskVfs* Disk(sqlite3_file* f) { return reinterpret_cast<CappedFile*>(f)->disk; }
// A failed size query counts as 0, as if the file were empty.
int64_t SizeOf(sqlite3_file* real) {
  sqlite3_int64 size = 0;
  return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = Real(f);
  // Only bytes past the current end count. With a 4096-byte file, writing 4096 bytes at offset
  // 4096 grows it by 4096, while the same write at offset 0 gives 0 and goes through even when the
  // disk is full.
  const int64_t growth = offset + amount - SizeOf(real);
  if (growth > 0 && !Disk(f)->Take(growth)) return SQLITE_FULL;
  return real->pMethods->xWrite(real, data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  sqlite3_file* real = Real(f);
  const int64_t before = SizeOf(real);
  // Truncate can also lengthen a file, and that growth is charged before the call. A cut is
  // credited only once it has succeeded: going from 8192 to 4096 bytes gives back 4096.
  if (size > before && !Disk(f)->Take(size - before)) return SQLITE_FULL;
  const int rc = real->pMethods->xTruncate(real, size);
  if (rc == SQLITE_OK && size < before) Disk(f)->GiveBack(before - size);
  return rc;
}
int Sync(sqlite3_file* f, int flags) {
  // Counted before the real sync runs, so one that fails is counted too.
  Disk(f)->Synced();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// Shared memory is passed straight on and is not charged against the room.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// No memory-mapped reads: every page goes through Read, and no write can bypass Write.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // A null pointer with SQLITE_OK is not an error: it tells SQLite that no mapping is available,
  // and it falls back to xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The order is fixed by sqlite3_io_methods. Version 3 is what makes SQLite look at the last two
// entries, Fetch and Unfetch; the shared-memory ones need at least 2. One table serves all files,
// since what differs per file lives in CappedFile.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

FullDiskVfs* Owner(sqlite3_vfs* vfs) { return static_cast<FullDiskVfs*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<CappedFile*>(f);
  // The real file's bytes start right behind the CappedFile; szOsFile, set in the constructor,
  // makes SQLite allocate enough for both.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->disk = Owner(vfs);
  // Zeroing leaves pMethods null unless the real xOpen sets it, which the check below relies on.
  std::memset(file->real, 0, static_cast<std::size_t>(Owner(vfs)->Base()->szOsFile));
  const int rc = Owner(vfs)->Base()->xOpen(Owner(vfs)->Base(), name, file->real, flags, outFlags);
  // SQLite calls Close only on a file whose methods are set.
  f->pMethods = file->real->pMethods != nullptr ? &kMethods : nullptr;
  return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  std::error_code ec;
  // The size has to be read while the file still exists. If that fails, for instance because there
  // is no such file, ec is set and the returned size is meaningless, so nothing is given back.
  const auto size = std::filesystem::file_size(name, ec);
  const int rc = Owner(vfs)->Base()->xDelete(Owner(vfs)->Base(), name, syncDir);
  if (rc == SQLITE_OK && !ec) Owner(vfs)->GiveBack(static_cast<int64_t>(size));
  return rc;
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Owner(vfs)->Base()->xAccess(Owner(vfs)->Base(), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Owner(vfs)->Base()->xFullPathname(Owner(vfs)->Base(), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Owner(vfs)->Base()->xDlOpen(Owner(vfs)->Base(), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Owner(vfs)->Base()->xDlError(Owner(vfs)->Base(), size, out); }
// Returns a pointer to a function, which is why the declaration wraps around the parameter list.
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* name))(void) {
  return Owner(vfs)->Base()->xDlSym(Owner(vfs)->Base(), handle, name);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Owner(vfs)->Base()->xDlClose(Owner(vfs)->Base(), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs)->Base()->xRandomness(Owner(vfs)->Base(), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) { return Owner(vfs)->Base()->xSleep(Owner(vfs)->Base(), micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Owner(vfs)->Base()->xCurrentTime(Owner(vfs)->Base(), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs)->Base()->xGetLastError(Owner(vfs)->Base(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Owner(vfs)->Base()->xCurrentTimeInt64(Owner(vfs)->Base(), out);
}

}  // namespace

FullDiskVfs::FullDiskVfs(int64_t room) : room_(room) {
  sqlite3_initialize();
  // Looked up before registering: afterwards the default would be this layer itself, and every
  // call would forward to itself.
  base_ = sqlite3_vfs_find(nullptr);
  // xCurrentTimeInt64, which is forwarded below, exists only from version 2 on.
  if (base_ == nullptr || base_->iVersion < 2) throw std::runtime_error("no default SQLite file layer to wrap");
  vfs_ = new sqlite3_vfs{};
  vfs_->iVersion = 2;
  vfs_->szOsFile = static_cast<int>(sizeof(CappedFile)) + base_->szOsFile;
  vfs_->mxPathname = base_->mxPathname;
  vfs_->zName = "jiachu-full-disk";
  vfs_->pAppData = this;
  vfs_->xOpen = Open;
  vfs_->xDelete = Delete;
  vfs_->xAccess = Access;
  vfs_->xFullPathname = FullPathname;
  vfs_->xDlOpen = DlOpen;
  vfs_->xDlError = DlError;
  vfs_->xDlSym = DlSym;
  vfs_->xDlClose = DlClose;
  vfs_->xRandomness = Randomness;
  vfs_->xSleep = Sleep;
  vfs_->xCurrentTime = CurrentTime;
  vfs_->xGetLastError = GetLastError;
  vfs_->xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes it the default, so connections opened without naming a VFS use it. Those already
  // open keep the layer they started with.
  sqlite3_vfs_register(vfs_, 1);
}

// Connections hold a pointer to the VFS they were opened with, so they must be closed before vfs_
// is deleted. Registering base_ again makes it the default once more.
FullDiskVfs::~FullDiskVfs() {
  sqlite3_vfs_unregister(vfs_);
  sqlite3_vfs_register(base_, 1);
  delete vfs_;
}

// Growth that exactly fits is granted: with a room of 100, Take(100) leaves 0 and a following
// Take(1) is refused. A refusal leaves the room as it was, so a smaller growth may still succeed.
bool FullDiskVfs::Take(int64_t bytes) {
  if (bytes > room_) {
    ++refused_;
    return false;
  }
  room_ -= bytes;
  return true;
}

}  // namespace testing_support
