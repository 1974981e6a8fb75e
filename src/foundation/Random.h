#pragma once

#include <QtGlobal>

#include <mutex>
#include <random>

// The framework's random generator. Safe to share between threads.
class Random
{
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(quint64 seed)
        : m_engine(seed)
    {
    }

    // A whole number from low to high, both included.
    int InRange(int low, int high);
    // A number from 0 up to, not including, 1.
    double Number();

private:
    std::mutex m_mutex;
    std::mt19937_64 m_engine;
};
