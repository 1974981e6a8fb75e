#pragma once

// Remembers a guard flag, sets it, and puts the remembered value back when it goes, so fills nest.
class GuardScope
{
public:
    explicit GuardScope(bool& guard)
        : m_guard(guard)
        , m_saved(guard)
    {
        guard = true;
    }
    ~GuardScope() { m_guard = m_saved; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    bool& m_guard;
    bool m_saved;
};
