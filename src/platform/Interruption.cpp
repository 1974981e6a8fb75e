/*
 * Keeps a check and a hub per thread in thread-local variables, which a Scope exchanges for its
 * own and puts back when it ends, so nested scopes must end in reverse order. Requested and Point
 * ask that check.
 */
#include "platform/Interruption.h"

#include <algorithm>
#include <utility>

namespace {

thread_local Interruption::Check t_check;
thread_local Interruption::HubRef t_hub;

} // namespace

namespace Interruption {

void Hub::Ring()
{
    std::lock_guard lock(m_mutex);
    for (const std::function<void()>* wake : m_wakes)
        (*wake)();
}

Scope::Scope(Check check, HubRef hub)
    : m_previous(std::exchange(t_check, std::move(check)))
    , m_previousHub(std::exchange(t_hub, std::move(hub)))
{
}

Scope::~Scope()
{
    t_check = std::move(m_previous);
    t_hub = std::move(m_previousHub);
}

// Holds on to the hub found now, so that the destructor unregisters there even if the thread's hub
// has changed since.
OnRequest::OnRequest(std::function<void()> wake)
    : m_wake(std::move(wake))
    , m_hub(t_hub)
{
    if (!m_hub)
        return;
    std::lock_guard lock(m_hub->m_mutex);
    m_hub->m_wakes.push_back(&m_wake);
}

OnRequest::~OnRequest()
{
    if (!m_hub)
        return;
    // Waits for a Ring under way, which calls the wakes with this mutex held: m_wake is not
    // destroyed while it runs.
    std::lock_guard lock(m_hub->m_mutex);
    auto& wakes = m_hub->m_wakes;
    wakes.erase(std::find(wakes.begin(), wakes.end(), &m_wake));
}

Check Current()
{
    return t_check;
}

HubRef CurrentHub()
{
    return t_hub;
}

bool Requested()
{
    return Requested(t_check);
}

bool Requested(const Check& check)
{
    return check && check();
}

void Point()
{
    if (Requested())
        throw Interrupted {};
}

} // namespace Interruption
