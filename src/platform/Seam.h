#pragma once

#include <mutex>
#include <utility>

// A test seam: a part that callers go through (a handler, a source, a hook, an override), empty until something
// puts one in. A part is put in only through a Scoped object, which gives back the part it replaced when it ends,
// so a test can never leave its fake behind for the next one. The program's wiring puts in the real parts the same
// way, for the life of main. Any thread may read the part; scopes nest and end in reverse order of their start.
template <typename Part> class Seam
{
public:
    Part Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_part;
    }

    class Scoped
    {
    public:
        Scoped(Seam& seam, Part part)
            : m_seam(seam)
            , m_previous(seam.exchange(std::move(part)))
        {
        }
        ~Scoped() { m_seam.exchange(std::move(m_previous)); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        // The part this one stands in front of, for a part that passes on what it does not handle itself.
        const Part& Previous() const { return m_previous; }

    private:
        Seam& m_seam;
        Part m_previous;
    };

private:
    Part exchange(Part part)
    {
        std::lock_guard lock(m_mutex);
        std::swap(m_part, part);
        return part;
    }

    mutable std::mutex m_mutex;
    Part m_part {};
};
