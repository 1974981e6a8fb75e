#include "ui/controls/animation/AKEasing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using AKEasing::getEaseValue;

namespace {

struct Sample
{
    int method;
    double t, b, c, d;
    double expected;
    double tolerance;
};

// The documented sample points, plus the arcs of the bouncing ball and a few mid points that pin each family's
// formula (In below the straight line, Out above it, InOut on it at the half).
const Sample samples[] = {
    { 0, 50, 0, 1, 100, 0.5, 1e-15 },
    { 2, 50, 0, 1, 100, 0.75, 1e-15 },
    { 29, 50, 0, 1, 100, 0.765625, 1e-12 },
    { 30, 50, 0, 1, 100, 0.5, 1e-12 },
    { 25, 50, 0, 1, 100, -0.0876975, 1e-12 },
    { 23, 50, 0, 1, 100, 1.015625, 1e-12 },
    { 22, 50, 0, 1, 100, -0.015625, 1e-12 },
    { 1, 50, 0, 1, 100, 0.25, 1e-15 },
    { 3, 25, 0, 1, 100, 0.125, 1e-15 },
    { 3, 75, 0, 1, 100, 0.875, 1e-15 },
    { 4, 50, 0, 1, 100, 0.125, 1e-15 },
    { 5, 50, 0, 1, 100, 0.875, 1e-15 },
    { 6, 75, 0, 1, 100, 0.9375, 1e-15 },
    { 7, 50, 0, 1, 100, 0.0625, 1e-15 },
    { 8, 50, 0, 1, 100, 0.9375, 1e-15 },
    { 9, 75, 0, 1, 100, 0.96875, 1e-15 },
    { 10, 50, 0, 1, 100, 0.03125, 1e-15 },
    { 11, 50, 0, 1, 100, 0.96875, 1e-15 },
    { 12, 25, 0, 1, 100, 0.015625, 1e-15 },
    { 13, 50, 0, 1, 100, 1 - std::sqrt(0.5), 1e-12 },
    { 14, 50, 0, 1, 100, std::sqrt(0.5), 1e-12 },
    { 15, 50, 0, 1, 100, 0.5, 1e-12 },
    { 16, 50, 0, 1, 100, 1.0 / 32, 1e-15 },
    { 17, 50, 0, 1, 100, 1 - 1.0 / 32, 1e-15 },
    { 18, 25, 0, 1, 100, 1.0 / 64, 1e-15 },
    { 18, 75, 0, 1, 100, 1 - 1.0 / 64, 1e-15 },
    { 19, 60, 0, 1, 100, 0.2, 1e-12 },
    { 20, 40, 0, 1, 100, 0.8, 1e-12 },
    { 21, 50, 0, 1, 100, 0.5, 1e-12 },
    { 24, 50, 0, 1, 100, 0.5, 1e-12 },
    { 26, 50, 0, 1, 100, 1.0876975, 1e-12 },
    { 27, 50, 0, 1, 100, 0.5, 1e-12 },
    { 28, 50, 0, 1, 100, 0.234375, 1e-12 },
    // Begin and change are honoured, not just 0 and 1.
    { 0, 25, 10, -8, 100, 8, 1e-15 },
    { 29, 50, 10, -8, 100, 10 - 8 * 0.765625, 1e-12 },
    // Exactly 1/2.75 takes the second arc (strict comparison) and lands on 1.
    { 29, 0.36363636363636365, 0, 1, 1, 1.0, 1e-12 },
    { 29, 0.6, 0, 1, 1, 7.5625 * (0.6 - 0.5454545454545454) * (0.6 - 0.5454545454545454) + 0.75, 1e-12 },
    { 29, 0.85, 0, 1, 1, 7.5625 * (0.85 - 0.8181818181818182) * (0.85 - 0.8181818181818182) + 0.9375, 1e-12 },
    { 29, 0.95, 0, 1, 1, 7.5625 * (0.95 - 0.9545454545454546) * (0.95 - 0.9545454545454546) + 0.984375, 1e-12 },
    // Past the end nothing is clamped.
    { 0, 150, 0, 1, 100, 1.5, 1e-15 },
    // Outside 0..30 the dispatcher answers 0.0, not b.
    { 31, 50, 7, 1, 100, 0.0, 0 },
    { -1, 50, 7, 1, 100, 0.0, 0 },
    { 99, 0, 7, 1, 100, 0.0, 0 },
};

TEST(AKEasingTest, SamplePoints)
{
    for (const Sample& s : samples) {
        SCOPED_TRACE(::testing::Message() << "method " << s.method << " at t=" << s.t);
        EXPECT_NEAR(getEaseValue(s.method, s.t, s.b, s.c, s.d), s.expected, s.tolerance);
    }
}

// Every curve starts on b and ends on b + c; Expo and Elastic through their special cases, so exactly.
TEST(AKEasingTest, EveryCurveStartsOnBeginAndEndsOnTarget)
{
    const double b = 12.5, c = -40, d = 750000;
    for (int method = 0; method <= 30; ++method) {
        SCOPED_TRACE(::testing::Message() << "method " << method);
        const bool exact = (method >= 16 && method <= 18) || (method >= 22 && method <= 24);
        const double tolerance = exact ? 0 : 1e-9;
        EXPECT_NEAR(getEaseValue(method, 0, b, c, d), b, tolerance);
        EXPECT_NEAR(getEaseValue(method, d, b, c, d), b + c, tolerance);
    }
}

TEST(AKEasingTest, ElasticWithNoChangeStaysOnBegin)
{
    for (int method : { 23, 24 })
        for (double t : { 0.0, 13.0, 50.0, 77.0, 100.0 })
            EXPECT_EQ(getEaseValue(method, t, 5, 0, 100), 5) << "method " << method << " at t=" << t;
}

// The default overshoot takes Back about 10 % of c past either end; Bounce stays inside.
TEST(AKEasingTest, BackOvershootsAndBounceStaysInside)
{
    double inLow = 0, outHigh = 1, bounceLow = 0, bounceHigh = 0;
    for (int i = 0; i <= 1000; ++i) {
        inLow = std::min(inLow, getEaseValue(25, i, 0, 1, 1000));
        outHigh = std::max(outHigh, getEaseValue(26, i, 0, 1, 1000));
        for (int method : { 28, 29, 30 }) {
            bounceLow = std::min(bounceLow, getEaseValue(method, i, 0, 1, 1000));
            bounceHigh = std::max(bounceHigh, getEaseValue(method, i, 0, 1, 1000));
        }
    }
    EXPECT_NEAR(inLow, -0.1, 0.002);
    EXPECT_NEAR(outHigh, 1.1, 0.002);
    EXPECT_GE(bounceLow, -1e-12);
    EXPECT_LE(bounceHigh, 1 + 1e-12);
}

// What callers must be ready for: a time past the end and a zero duration give values that are not numbers.
TEST(AKEasingTest, NonFiniteResultsAreLeftToTheCaller)
{
    EXPECT_TRUE(std::isnan(getEaseValue(19, 101, 0, 1, 100)));
    EXPECT_FALSE(std::isfinite(getEaseValue(0, 5, 0, 1, 0)));
    EXPECT_TRUE(std::isnan(getEaseValue(1, 0, 0, 1, 0)));
    // A special case answers before the division.
    EXPECT_EQ(getEaseValue(16, 0, 3, 1, 0), 3);
}

} // namespace
