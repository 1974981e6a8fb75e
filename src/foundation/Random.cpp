/*
 * Draws whole and fractional numbers from one engine, one caller at a time, because each draw
 * changes the engine's state.
 */
#include "foundation/Random.h"

Random::Random()
{
    std::random_device device;
    std::seed_seq seed { device(), device(), device(), device() };
    m_engine.seed(seed);
}

int Random::InRange(int low, int high)
{
    // The distribution requires low <= high, so a reversed range such as (9, 3) is drawn as 3 to
    // 9.
    if (high < low)
        std::swap(low, high);
    std::lock_guard lock(m_mutex);
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

double Random::Number()
{
    std::lock_guard lock(m_mutex);
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}
