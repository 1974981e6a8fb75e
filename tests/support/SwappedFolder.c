// Another user who may rename the entries of a shared folder, for the end-to-end tests: preloaded into the program
// (LD_PRELOAD), it swaps the folder TARNWICK_SWAP_FOLDER for TARNWICK_SWAP_WITH (moving the first to
// TARNWICK_SWAP_AWAY) at the moment the program makes the entry named TARNWICK_SWAP_ENTRY in any folder, just before
// the system makes it: an open that may create it, the bind of a socket, or the rename that puts one in place. So the
// folder is another one between the program's check of it and its use, every time. The swap happens once; every
// call is the system's own.
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "SystemCalls.h"

static void* realOpen;
static void* realOpen64;
static void* realOpenat;
static void* realOpenat64;
static void* realBind;
static void* realRename;
static int swapped;

static void swapBefore(const char* path)
{
    const char* entry = getenv("TARNWICK_SWAP_ENTRY");
    const char* base = path ? strrchr(path, '/') : NULL;
    base = base ? base + 1 : path;
    if (!entry || !base || strcmp(base, entry) != 0 || __atomic_exchange_n(&swapped, 1, __ATOMIC_ACQ_REL))
        return;
    int (*move)(const char*, const char*) = (int (*)(const char*, const char*))systems(&realRename, "rename");
    const char* folder = getenv("TARNWICK_SWAP_FOLDER");
    const char* away = getenv("TARNWICK_SWAP_AWAY");
    const char* with = getenv("TARNWICK_SWAP_WITH");
    if (!folder || !away || !with || move(folder, away) != 0 || move(with, folder) != 0)
        fprintf(stderr, "SwappedFolder: the folder was not swapped\n");
}

static mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(arguments, int) : 0;
}

// open, open64, openat and openat64 alike: the folder is swapped before an entry may be created.
#define SWAPPING_OPEN(name, slot, folderParameter, folderArgument)                                                     \
    int name(folderParameter const char* path, int flags, ...)                                                         \
    {                                                                                                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = modeOf(flags, arguments);                                                                  \
        va_end(arguments);                                                                                             \
        if (flags & O_CREAT)                                                                                           \
            swapBefore(path);                                                                                          \
        return ((int (*)(folderParameter const char*, int, ...))systems(&slot, #name))(                                \
            folderArgument path, flags, mode);                                                                         \
    }

#define AT_FOLDER_PARAMETER int folder,
#define AT_FOLDER_ARGUMENT folder,
SWAPPING_OPEN(open, realOpen, , )
SWAPPING_OPEN(open64, realOpen64, , )
SWAPPING_OPEN(openat, realOpenat, AT_FOLDER_PARAMETER, AT_FOLDER_ARGUMENT)
SWAPPING_OPEN(openat64, realOpenat64, AT_FOLDER_PARAMETER, AT_FOLDER_ARGUMENT)

int bind(int socket, const struct sockaddr* address, socklen_t length)
{
    if (address && address->sa_family == AF_UNIX) {
        char path[sizeof(((struct sockaddr_un*)0)->sun_path) + 1] = { 0 };
        const size_t bytes
            = length > offsetof(struct sockaddr_un, sun_path) ? length - offsetof(struct sockaddr_un, sun_path) : 0;
        memcpy(path, ((const struct sockaddr_un*)address)->sun_path, bytes < sizeof path - 1 ? bytes : sizeof path - 1);
        swapBefore(path);
    }
    return ((int (*)(int, const struct sockaddr*, socklen_t))systems(&realBind, "bind"))(socket, address, length);
}

int rename(const char* from, const char* to)
{
    swapBefore(to);
    return ((int (*)(const char*, const char*))systems(&realRename, "rename"))(from, to);
}
