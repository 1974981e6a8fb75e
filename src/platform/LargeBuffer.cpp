#include "platform/LargeBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Prefault's slices: large enough to be worth a job, small enough for several threads to share a picture.
constexpr size_t kPrefaultSlice = size_t(8) << 20;
// A buffer kept longer than this is given back: the work it was kept for is over.
constexpr auto kKeptFor = std::chrono::seconds(2);

struct Kept
{
    uchar* data;
    size_t pages;
    std::chrono::steady_clock::time_point since;
};

constexpr size_t kKeptPages = LargeBuffer::kKeptBytes / kHugePage;

// The pages kept for reuse, shared by the whole process as the memory they hold is. Oldest first; a fixed array, as
// a buffer given back in a destructor must not allocate.
struct KeptPages
{
    std::mutex mutex;
    std::array<Kept, kKeptPages> kept;
    size_t count = 0;
    size_t pages = 0;
    int reuses = 0; // Reuse objects alive
};
KeptPages g_kept;

void forget(size_t index)
{
    g_kept.pages -= g_kept.kept[index].pages;
    std::move(g_kept.kept.begin() + std::ptrdiff_t(index) + 1, g_kept.kept.begin() + std::ptrdiff_t(g_kept.count),
        g_kept.kept.begin() + std::ptrdiff_t(index));
    --g_kept.count;
}

void unmap(uchar* data, size_t pages)
{
    ::munmap(data, pages * kHugePage);
}

// Whole huge pages on a huge-page boundary: one page more is mapped, and what lies outside the aligned pages is
// given back at once.
uchar* mapPages(size_t pages)
{
    const size_t length = (pages + 1) * kHugePage;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<uchar*>(base);
    auto* data = reinterpret_cast<uchar*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
    if (data > start)
        ::munmap(start, size_t(data - start));
    if (uchar* end = data + pages * kHugePage; end < start + length)
        ::munmap(end, size_t(start + length - end));
    ::madvise(data, pages * kHugePage, MADV_HUGEPAGE);
    return data;
}

// Gives back what has been kept too long; the caller holds the lock.
void dropStale(std::chrono::steady_clock::time_point now)
{
    while (g_kept.count > 0 && now - g_kept.kept[0].since > kKeptFor) {
        unmap(g_kept.kept[0].data, g_kept.kept[0].pages);
        forget(0);
    }
}

// The smallest kept buffer of at least `pages`, cut to that size; null when none is. When none is, every kept
// buffer goes back now: a buffer kept is for reuse, never one more beside a fresh one.
uchar* takeKept(size_t pages)
{
    std::lock_guard lock(g_kept.mutex);
    dropStale(std::chrono::steady_clock::now());
    size_t best = g_kept.count;
    for (size_t i = 0; i < g_kept.count; ++i)
        if (g_kept.kept[i].pages >= pages && (best == g_kept.count || g_kept.kept[i].pages < g_kept.kept[best].pages))
            best = i;
    if (best == g_kept.count) {
        while (g_kept.count > 0) {
            unmap(g_kept.kept[0].data, g_kept.kept[0].pages);
            forget(0);
        }
        return nullptr;
    }
    const Kept kept = g_kept.kept[best];
    forget(best);
    if (kept.pages > pages)
        unmap(kept.data + pages * kHugePage, kept.pages - pages);
    return kept.data;
}

} // namespace

std::unique_ptr<LargeBuffer> LargeBuffer::Take(size_t bytes, Contents contents)
{
    const size_t pages = (bytes + kHugePage - 1) / kHugePage;
    uchar* data = takeKept(pages);
    if (data && contents == Contents::Zeroed)
        std::memset(data, 0, pages * kHugePage);
    if (!data)
        data = mapPages(pages); // fresh pages are zero
    if (!data)
        return nullptr;
    auto* buffer = new (std::nothrow) LargeBuffer(data, pages);
    if (!buffer)
        unmap(data, pages);
    return std::unique_ptr<LargeBuffer>(buffer);
}

void LargeBuffer::Prefault(uchar* data, size_t bytes)
{
    const auto start = reinterpret_cast<uintptr_t>(data) & ~(uintptr_t(4096) - 1);
    ::madvise(reinterpret_cast<void*>(start), bytes + (reinterpret_cast<uintptr_t>(data) - start), MADV_POPULATE_WRITE);
}

LargeBuffer::PrefaultBeside::PrefaultBeside(uchar* data, size_t bytes)
{
    const size_t slices = (bytes + kPrefaultSlice - 1) / kPrefaultSlice;
    for (size_t i = slices; i-- > 0 && WorkPool::Shared().Available() > 0;) {
        const size_t offset = i * kPrefaultSlice;
        const size_t length = std::min(kPrefaultSlice, bytes - offset);
        m_slices.push_back(std::make_unique<SideJob>([data, offset, length] { Prefault(data + offset, length); }));
    }
}

LargeBuffer::PrefaultBeside::~PrefaultBeside()
{
    for (const std::unique_ptr<SideJob>& slice : m_slices)
        slice->Finish();
}

LargeBuffer::Reuse::Reuse()
{
    std::lock_guard lock(g_kept.mutex);
    ++g_kept.reuses;
}

LargeBuffer::Reuse::~Reuse()
{
    std::lock_guard lock(g_kept.mutex);
    if (--g_kept.reuses > 0)
        return;
    while (g_kept.count > 0) {
        unmap(g_kept.kept[0].data, g_kept.kept[0].pages);
        forget(0);
    }
}

LargeBuffer::LargeBuffer(uchar* data, size_t pages)
    : m_data(data)
    , m_pages(pages)
{
}

LargeBuffer::~LargeBuffer()
{
    std::lock_guard lock(g_kept.mutex);
    if (g_kept.reuses == 0 || m_pages > kKeptPages) {
        unmap(m_data, m_pages);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    dropStale(now);
    // The oldest make room.
    while (g_kept.pages + m_pages > kKeptPages) {
        unmap(g_kept.kept[0].data, g_kept.kept[0].pages);
        forget(0);
    }
    g_kept.kept[g_kept.count++] = { m_data, m_pages, now };
    g_kept.pages += m_pages;
}
