// A disk that fails as a network file system or a failing drive does, for the end-to-end tests: preloaded into the
// program (LD_PRELOAD), it fails with EIO the calls that TARNWICK_FAILING_CALLS names (a list of fsync, fdatasync,
// close and rename, separated by commas) on the regular files under the folder TARNWICK_FAILING_FOLDER (given by its
// canonical path), and with TARNWICK_FAILING_FROM_BYTES only on files of at least that many bytes. A close that fails
// closes the descriptor all the same, as the system's does; a rename that fails renames nothing. Every other call,
// and every call on another file, is the system's own.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int named(const char* call)
{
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

static int failsOnDescriptor(const char* call, int fd)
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

// The system's own call of that name, looked up at its first use (another library's initialiser may call it before
// this one's would run); any thread may be first, and each finds the same.
static void* systems(void** slot, const char* name)
{
    void* call = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (!call) {
        call = dlsym(RTLD_NEXT, name);
        __atomic_store_n(slot, call, __ATOMIC_RELEASE);
    }
    return call;
}

static void* realFsync;
static void* realFdatasync;
static void* realClose;
static void* realRename;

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
    if (named("rename") && realpath(from, path) && stat(path, &st) == 0 && fails(path, &st))
        return failed();
    return ((int (*)(const char*, const char*))systems(&realRename, "rename"))(from, to);
}
