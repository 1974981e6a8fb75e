#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A per-thread question "is the work under way to be abandoned?", asked by long loops (a codec's rows) that know
// nothing of who runs them. A worker installs its check for its whole run; a pool's helper runs each job under the
// check of the thread that gave it. Without a check nothing is ever interrupted.
//
// A wait (for memory, for a helper's result) cannot ask the check while it sleeps: it registers a wake with the
// check's hub, which the one who asks the work to stop (a worker's kill) rings.
namespace Interruption {

// True when the work under way is to be abandoned. Called often: it must be cheap and must not throw.
using Check = std::function<bool()>;

// Thrown by Point. Not a std::exception, so that a `catch (const std::exception&)` around a read or write lets it
// pass; a `catch (...)` there must let it pass first.
struct Interrupted
{
};

// The waits of one check, woken together when its answer turns to stop. Ring it after the check says stop.
class Hub
{
public:
    void Ring();

private:
    friend class OnRequest;
    std::mutex m_mutex;
    std::vector<const std::function<void()>*> m_wakes;
};
using HubRef = std::shared_ptr<Hub>;

// Installs a check (and the hub that is rung when it turns) for the calling thread while it lives, then restores
// the ones before it.
class Scope
{
public:
    explicit Scope(Check check, HubRef hub = {});
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Check m_previous;
    HubRef m_previousHub;
};

// While it lives, a ring of the calling thread's hub calls `wake`, which must only notify a condition variable
// under that variable's mutex (the waiter asks Requested under the same mutex before it sleeps, so no ring is
// lost). Made and ended with that mutex not held. Nothing happens for a thread whose check has no hub.
class OnRequest
{
public:
    explicit OnRequest(std::function<void()> wake);
    ~OnRequest();
    OnRequest(const OnRequest&) = delete;
    OnRequest& operator=(const OnRequest&) = delete;

private:
    std::function<void()> m_wake;
    HubRef m_hub;
};

// The calling thread's check (empty when there is none) and its hub, for handing on to another thread.
Check Current();
HubRef CurrentHub();
// Whether the calling thread's check says stop.
bool Requested();
// Whether check (perhaps another thread's, perhaps none) says stop: for a library's progress callback.
bool Requested(const Check& check);
// Throws Interrupted when the calling thread's check says stop. Only from C++ frames: never inside a library's
// callback that would unwind through C.
void Point();

} // namespace Interruption
