// A disk that fails as a network file system or a failing drive does, for the end-to-end tests: preloaded into the
// program (LD_PRELOAD), it fails with EIO the calls that TARNWICK_FAILING_CALLS names (a list of fsync, fdatasync,
// close, rename and pread, separated by commas) on the regular files under the folder TARNWICK_FAILING_FOLDER (given
// by its canonical path), with TARNWICK_FAILING_FROM_BYTES only on files of at least that many bytes, and with
// TARNWICK_FAILING_WHILE only while a file is at that path (a disk that fails for a time, then works again). A close
// that fails closes the descriptor all the same, as the system's does; a rename that fails renames nothing. With
// TARNWICK_FAILING_DELAY_MS the disk is slow instead: those calls succeed as the system's do, after that many
// milliseconds, and a file stands at TARNWICK_FAILING_DELAYING while one of them waits (for a test to act then). Every
// other call, and every call on another file, is the system's own.
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include "SystemCalls.h"

static int named(const char* call)
{
    const char* during = getenv("TARNWICK_FAILING_WHILE");
    struct stat st;
    if (during && *during && stat(during, &st) != 0)
        return 0;
    const char* calls = getenv("TARNWICK_FAILING_CALLS");
    const size_t length = strlen(call);
    for (const char* at = calls; at && (at = strstr(at, call)) != NULL; at += length) {
        if ((at == calls || at[-1] == ',') && (at[length] == '\0' || at[length] == ','))
            return 1;
    }
    return 0;
}

// Whether the file at the canonical `path` (a nameless file's "/folder/#123 (deleted)" included) is one that fails.
static int fails(const char* path, const struct stat* st)
{
    const char* folder = getenv("TARNWICK_FAILING_FOLDER");
    const size_t length = folder ? strlen(folder) : 0;
    if (length == 0 || strncmp(path, folder, length) != 0 || path[length] != '/' || !S_ISREG(st->st_mode))
        return 0;
    const char* from = getenv("TARNWICK_FAILING_FROM_BYTES");
    return !from || st->st_size >= atoll(from);
}

static int matchesOnDescriptor(const char* call, int fd)
{
    if (!named(call))
        return 0;
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    struct stat st;
    if (length <= 0 || fstat(fd, &st) != 0)
        return 0;
    path[length] = '\0';
    return fails(path, &st);
}

static void* realFsync;
static void* realFdatasync;
static void* realClose;
static void* realRename;
static void* realPread;

static int delaying;

// A slow disk's call: it waits, then is the system's own (0); a failing disk's fails (1).
static int slowOrFailed(void)
{
    const char* delay = getenv("TARNWICK_FAILING_DELAY_MS");
    if (!delay || !*delay)
        return 1;
    const char* marker = getenv("TARNWICK_FAILING_DELAYING");
    if (marker && __atomic_fetch_add(&delaying, 1, __ATOMIC_SEQ_CST) == 0) {
        FILE* made = fopen(marker, "w");
        if (made)
            fclose(made);
    }
    const long long ms = atoll(delay);
    struct timespec left = { (time_t)(ms / 1000), (long)(ms % 1000) * 1000000L };
    while (nanosleep(&left, &left) != 0 && errno == EINTR) { }
    if (marker && __atomic_sub_fetch(&delaying, 1, __ATOMIC_SEQ_CST) == 0)
        unlink(marker);
    return 0;
}

static int failsOnDescriptor(const char* call, int fd)
{
    return matchesOnDescriptor(call, fd) && slowOrFailed();
}

static int failed(void)
{
    errno = EIO;
    return -1;
}

int fsync(int fd)
{
    return failsOnDescriptor("fsync", fd) ? failed() : ((int (*)(int))systems(&realFsync, "fsync"))(fd);
}

int fdatasync(int fd)
{
    return failsOnDescriptor("fdatasync", fd) ? failed() : ((int (*)(int))systems(&realFdatasync, "fdatasync"))(fd);
}

int close(int fd)
{
    const int failing = failsOnDescriptor("close", fd);
    const int closed = ((int (*)(int))systems(&realClose, "close"))(fd);
    return failing && closed == 0 ? failed() : closed;
}

int rename(const char* from, const char* to)
{
    char path[PATH_MAX];
    struct stat st;
    if (named("rename") && realpath(from, path) && stat(path, &st) == 0 && fails(path, &st) && slowOrFailed())
        return failed();
    return ((int (*)(const char*, const char*))systems(&realRename, "rename"))(from, to);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    if (failsOnDescriptor("pread", fd))
        return failed();
    return ((ssize_t(*)(int, void*, size_t, off_t))systems(&realPread, "pread"))(fd, buffer, count, offset);
}
