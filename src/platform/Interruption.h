#pragma once

#include <functional>

// A per-thread question "is the work under way to be abandoned?", asked by long loops (a codec's rows) that know
// nothing of who runs them. A worker installs its check for its whole run; a pool's helper runs each job under the
// check of the thread that gave it. Without a check nothing is ever interrupted.
namespace Interruption {

// True when the work under way is to be abandoned. Called often: it must be cheap and must not throw.
using Check = std::function<bool()>;

// Thrown by Point. Not a std::exception, so that a `catch (const std::exception&)` around a read or write lets it
// pass; a `catch (...)` there must let it pass first.
struct Interrupted
{
};

// Installs a check for the calling thread while it lives, then restores the one before it.
class Scope
{
public:
    explicit Scope(Check check);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Check m_previous;
};

// The calling thread's check (empty when there is none), for handing on to another thread.
Check Current();
// Whether the calling thread's check says stop.
bool Requested();
// Whether check (perhaps another thread's, perhaps none) says stop: for a library's progress callback.
bool Requested(const Check& check);
// Throws Interrupted when the calling thread's check says stop. Only from C++ frames: never inside a library's
// callback that would unwind through C.
void Point();

} // namespace Interruption
