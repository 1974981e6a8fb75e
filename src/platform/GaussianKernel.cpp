#include "platform/GaussianKernel.h"

#include "platform/PixelKernels.h"

#include <algorithm>
#include <cmath>

namespace GaussianKernel {
namespace {

constexpr double kEpsilon = 1.0e-12;
constexpr double kQuantumScale = 1.0 / 65535.0; // the smallest weight a 16-bit sample can show

// A usable value: NaN counts as 0.
double sane(double value)
{
    return std::isnan(value) ? 0.0 : value;
}

int cappedWidth(double width, int maxHalf)
{
    return int(std::min(width, 2.0 * std::max(0, maxHalf) + 1.0));
}

// The width search of ImageMagick, done in linear time: `dimensions` 1 or 2.
int optimalWidth(double radius, double sigma, int maxHalf, int dimensions)
{
    radius = sane(radius);
    if (radius > kEpsilon)
        return cappedWidth(2.0 * std::ceil(radius) + 1.0, maxHalf);
    const double gamma = std::abs(sane(sigma));
    if (gamma <= kEpsilon)
        return cappedWidth(3, maxHalf);
    const double alpha = 1.0 / (2.0 * gamma * gamma);
    // The 2-D sum is the square of the 1-D one; the constant factors cancel in the ratio but for the peak height.
    const double peak = dimensions == 1 ? 1.0 / (std::sqrt(2.0 * M_PI) * gamma) : 1.0 / (2.0 * M_PI * gamma * gamma);
    double line = 1.0 + 2.0 * (std::exp(-alpha) + std::exp(-4.0 * alpha)); // taps -2..2
    const int limit = cappedWidth(1e18, maxHalf);
    for (int width = 5;; width += 2) {
        const int j = (width - 1) / 2;
        if (width > 5)
            line += 2.0 * std::exp(-double(j) * j * alpha);
        const double normalize = dimensions == 1 ? line * peak : line * line * peak;
        const double value = std::exp(-double(j) * j * alpha) * peak / normalize;
        if (value < kQuantumScale || value < kEpsilon || width - 2 >= limit)
            return std::min(width - 2, limit);
    }
}

// Normalised fixed-point weights; taps that would round to zero are dropped from both ends.
Weights quantize(std::vector<double> raw)
{
    double sum = 0;
    for (double v : raw)
        sum += v;
    size_t drop = 0;
    while (2 * drop + 1 < raw.size() && raw[drop] / sum * PixelKernels::kWeightOne < 0.5)
        ++drop;
    raw.erase(raw.end() - std::ptrdiff_t(drop), raw.end());
    raw.erase(raw.begin(), raw.begin() + std::ptrdiff_t(drop));
    sum = 0;
    for (double v : raw)
        sum += v;
    Weights weights(raw.size());
    qint32 total = 0;
    for (size_t i = 0; i < raw.size(); ++i)
        total += weights[i] = qint32(std::lround(raw[i] / sum * PixelKernels::kWeightOne));
    weights[raw.size() / 2] += PixelKernels::kWeightOne - total; // exact unit sum: flat areas stay flat
    return weights;
}

} // namespace

int OptimalWidth1D(double radius, double sigma, int maxHalf)
{
    return optimalWidth(radius, sigma, maxHalf, 1);
}

int OptimalWidth2D(double radius, double sigma, int maxHalf)
{
    return optimalWidth(radius, sigma, maxHalf, 2);
}

Weights Blur(double radius, double sigma, int maxHalf)
{
    radius = sane(radius);
    sigma = std::abs(sane(sigma));
    const int width
        = radius >= 1.0 ? cappedWidth(std::floor(radius) * 2.0 + 1.0, maxHalf) : OptimalWidth1D(radius, sigma, maxHalf);
    if (sigma <= kEpsilon || width <= 1)
        return { PixelKernels::kWeightOne };
    // Three samples per tap, so that a narrow Gaussian keeps its area.
    constexpr int kRank = 3;
    const qint64 v = (qint64(width) * kRank - 1) / 2;
    const double alpha = 1.0 / (2.0 * (sigma * kRank) * (sigma * kRank));
    std::vector<double> raw(size_t(width), 0.0);
    for (qint64 u = -v; u <= v; ++u)
        raw[size_t((u + v) / kRank)] += std::exp(-double(u * u) * alpha);
    return quantize(std::move(raw));
}

Sharpening Sharpen(double radius, double sigma, int maxHalf)
{
    const int width = OptimalWidth2D(radius, sigma, maxHalf);
    sigma = std::abs(sane(sigma));
    const double s = sigma < kEpsilon ? kEpsilon : sigma;
    const int half = width / 2;
    std::vector<double> raw(size_t(2 * half + 1));
    double line = 0;
    for (int u = -half; u <= half; ++u)
        line += raw[size_t(u + half)] = std::exp(-double(u) * u / (2.0 * s * s));
    // The sharpen kernel is minus the Gaussian with its centre raised to twice the Gaussian's sum, normalised.
    // Relative to the centre weight the Gaussian's sum is line², which gives the two factors.
    const double area = line * line;
    Sharpening sharpening;
    sharpening.blur = quantize(std::move(raw));
    sharpening.keep = (2.0 * area + 1.0) / (area + 1.0);
    sharpening.subtract = area / (area + 1.0);
    return sharpening;
}

} // namespace GaussianKernel
