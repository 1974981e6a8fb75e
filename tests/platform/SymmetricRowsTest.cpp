/*
 * Compares the vector code of SymmetricRows with plain loops that work out the same sums one byte
 * at a time. The first test covers Run, which takes a symmetric kernel folded by Fold and can add
 * an unsharp step; the second covers RunWeighted, which takes arbitrary weights and the same
 * weights in pairs. Both go through many sizes of kernel and row with wide vectors allowed and
 * then not, and demand equality to the bit.
 */
#include "platform/SymmetricRows.h"
#include "platform/PixelKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A symmetric kernel of `taps` weights summing to one, bell-shaped like the blurs'.
GaussianKernel::Weights bell(int taps)
{
    GaussianKernel::Weights w(static_cast<size_t>(taps));
    qint32 total = 0;
    for (int k = 0; k < taps; ++k)
        total += w[size_t(k)] = 1000 / (1 + std::abs(k - taps / 2));
    // Integer division leaves the sum off, so the middle tap takes the difference, which keeps the
    // kernel symmetric. For 3 taps the weights start as 500, 1000, 500, and the middle one gains
    // kWeightOne - 2000. This needs an odd number of taps, as there is no middle one otherwise.
    w[size_t(taps / 2)] += PixelKernels::kWeightOne - total;
    return w;
}

// `taps` rows of `bytes` random bytes, and a pointer to each.
struct RandomRows
{
    RandomRows(int taps, int bytes, std::mt19937& random)
        : data(static_cast<size_t>(taps), std::vector<uchar>(static_cast<size_t>(bytes)))
    {
        for (auto& row : data) {
            for (auto& v : row)
                v = uchar(random());
            rows.push_back(row.data());
        }
    }
    std::vector<std::vector<uchar>> data;
    // Points into `data`, whose rows are not resized once filled. A copy of this struct would
    // still point into the rows of the original.
    std::vector<const uchar*> rows;
};

} // namespace

// Every width of kernel and of row (whole vectors, a ragged end, shorter than one vector) on both vector widths
// gives exactly the plain weighted sum, and the unsharp combination of it.
TEST(SymmetricRows, EqualsThePlainWeightedSum)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated, while each
    // combination draws new ones.
    std::mt19937 random(11);
    for (bool wide : { true, false }) {
        SymmetricRows::AllowWideVectors(wide);
        // The sizes are chosen for their remainders: 77 bytes leave 13 over after vectors of 16 as
        // well as of 32, and 5 bytes fill neither.
        for (int taps : { 1, 3, 5, 7, 9, 11, 23 })
            for (int bytes : { 5, 16, 32, 77, 256 })
                for (bool unsharp : { false, true }) {
                    SCOPED_TRACE(testing::Message()
                        << "wide " << wide << ", taps " << taps << ", bytes " << bytes << ", unsharp " << unsharp);
                    const GaussianKernel::Weights w = bell(taps);
                    const RandomRows data(taps, bytes, random);
                    const std::vector<const uchar*>& rows = data.rows;
                    // The middle row is the unblurred picture line that the unsharp step sets
                    // against the blurred one.
                    const std::vector<uchar>& in = data.data[size_t(taps / 2)];
                    // The two factors differ by 4096, and 4096 * 128 is 1 << 19. So where the
                    // blurred value, at 128 to a unit, equals the input, the shift by 19 in the
                    // expected value gives the input byte back; adding 1 << 18 rounds to the
                    // nearest.
                    const std::optional<SymmetricRows::UnsharpFixed> fixed
                        = unsharp ? std::optional(SymmetricRows::UnsharpFixed { 6000, 1904 }) : std::nullopt;
                    std::vector<uchar> out(static_cast<size_t>(bytes));
                    SymmetricRows::Run(rows.data(), SymmetricRows::Fold(w), bytes, out.data(), in.data(), fixed, true);
                    for (int i = 0; i < bytes; ++i) {
                        qint32 acc = 0;
                        for (int k = 0; k < taps; ++k)
                            acc += w[size_t(k)] * rows[size_t(k)][i];
                        // Without the unsharp step all bytes follow the plain sum. With it bytes
                        // 3, 7, 11 and so on, the fourth of each pixel, must be 255 whatever the
                        // rows hold.
                        int expected = PixelKernels::ToByte(acc);
                        if (unsharp)
                            expected = i % 4 == 3
                                ? 255
                                : std::clamp(
                                    (6000 * in[size_t(i)] * 128 - 1904 * ((acc + 64) >> 7) + (1 << 18)) >> 19, 0, 255);
                        ASSERT_EQ(out[size_t(i)], expected) << "byte " << i;
                    }
                }
    }
    // The loop ends with wide vectors off; this allows them again for the tests that follow.
    SymmetricRows::AllowWideVectors(true);
}

// Any kernel, negative lobes and an odd number of taps included, on both vector widths: exactly the plain weighted
// sum, clipped to a byte.
TEST(SymmetricRows, RunWeightedEqualsThePlainWeightedSum)
{
    std::mt19937 random(5);
    for (bool wide : { true, false }) {
        SymmetricRows::AllowWideVectors(wide);
        for (int taps : { 1, 2, 7, 13, 40 })
            for (int bytes : { 3, 16, 48, 101 }) {
                SCOPED_TRACE(testing::Message() << "wide " << wide << ", taps " << taps << ", bytes " << bytes);
                std::vector<qint32> w(static_cast<size_t>(taps));
                qint32 total = 0;
                for (int k = 0; k < taps; ++k)
                    total += w[size_t(k)] = k % 3 == 1 ? -900 : 2500 - 40 * k;
                // As in bell(), one tap takes up the difference so that the sum is exactly
                // kWeightOne. For 7 taps the weights 2500, -900, 2420, 2380, -900, 2300, 2260 add
                // up to 10060, and the tap at index 3 gains kWeightOne - 10060.
                w[size_t(taps / 2)] += PixelKernels::kWeightOne - total;
                const RandomRows data(taps, bytes, random);
                const std::vector<const uchar*>& rows = data.rows;
                std::vector<uchar> out(static_cast<size_t>(bytes));
                std::vector<qint32> pairs;
                // Two neighbouring weights go into each pair, and an odd last one is paired with
                // 0: 7 taps make 4 pairs. The pairs have to be built after the correction above,
                // or they would disagree with `w`.
                for (int k = 0; k < taps; k += 2)
                    pairs.push_back(PixelKernels::WeightPair(w[size_t(k)], k + 1 < taps ? w[size_t(k) + 1] : 0));
                SymmetricRows::RunWeighted(rows.data(), w.data(), pairs.data(), taps, bytes, out.data());
                for (int i = 0; i < bytes; ++i) {
                    qint32 acc = 0;
                    for (int k = 0; k < taps; ++k)
                        acc += w[size_t(k)] * rows[size_t(k)][i];
                    ASSERT_EQ(out[size_t(i)], PixelKernels::ToByte(acc)) << "byte " << i;
                }
            }
    }
    SymmetricRows::AllowWideVectors(true);
}
