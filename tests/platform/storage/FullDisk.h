// SPDX-License-Identifier: MIT
#pragma once
// A disk that can be made full or read-only: an SQLite file system (VFS) over the default one whose writes
// fail with SQLITE_FULL while `full` is set; while `readOnly` is set it acts as a file system mounted
// read-only: files that exist open for reading only (as SQLite's own opens fall back when writing is
// refused), new files cannot be made, and writes fail. Registered as the default for the object's lifetime,
// so every settings file opened meanwhile goes through it.

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace jjtest {

class FullDisk {
public:
    FullDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "jj-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        // pAppData stays the default's: its functions, copied here, read it. One disk at a time.
        Current() = this;
        vfs_.xOpen = &FullDisk::Open;
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            FullDisk* disk = Current();
            if (disk->readOnly) return SQLITE_READONLY;
            return disk->base_->xDelete(disk->base_, name, syncDir);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        Current() = nullptr;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    std::atomic<bool> full{false};
    std::atomic<bool> readOnly{false};

private:
    struct File {
        // Must stay the first member: SQLite passes a sqlite3_file pointer, and the casts rely on
        // it being the address of the whole record.
        sqlite3_file base; // our methods
        FullDisk* disk;
        sqlite3_file* real; // the default VFS's file, placed right after this struct
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static FullDisk*& Current() {
        static FullDisk* disk = nullptr;
        return disk;
    }
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        FullDisk* disk = Current();
        auto* file = reinterpret_cast<File*>(f);
        std::memset(file, 0, sizeof(File));
        file->disk = disk;
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        if (disk->readOnly && (flags & SQLITE_OPEN_READWRITE)) {
            int exists = 0;
            if (!name ||
                disk->base_->xAccess(disk->base_, name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK ||
                !exists)
                return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = disk->base_->xOpen(disk->base_, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        static const sqlite3_io_methods methods = MakeMethods();
        file->base.pMethods = &methods;
        return SQLITE_OK;
    }

    static sqlite3_io_methods MakeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), p, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            if (reinterpret_cast<File*>(f)->disk->full) return SQLITE_FULL;
            if (reinterpret_cast<File*>(f)->disk->readOnly) return SQLITE_READONLY;
            return Real(f)->pMethods->xWrite(Real(f), p, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            if (reinterpret_cast<File*>(f)->disk->readOnly) return SQLITE_READONLY;
            return Real(f)->pMethods->xTruncate(Real(f), n);
        };
        m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return Real(f)->pMethods->xFileSize(Real(f), n);
        };
        m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), at, n, p);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), at, p);
        };
        return m;
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace jjtest
