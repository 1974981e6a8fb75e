#include "platform/Interruption.h"

#include <utility>

namespace {

thread_local Interruption::Check t_check;

} // namespace

namespace Interruption {

Scope::Scope(Check check)
    : m_previous(std::exchange(t_check, std::move(check)))
{
}

Scope::~Scope()
{
    t_check = std::move(m_previous);
}

Check Current()
{
    return t_check;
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
