// The vector loops of SymmetricRows, written once over a lane type `V` (16 or 32 bytes at a time). Included by
// SymmetricRows.cpp and SymmetricRows_Avx2.cpp after their own `V`, so that each compiles it for its own
// instruction set. No include guard: each of them includes it once.

namespace {

using SymmetricRows::Folded;
using SymmetricRows::UnsharpFixed;

// The whole blocks of a row; returns how many bytes it did (the caller finishes the rest one by one).
template <class V>
int runBlocks(const uchar* const* rows, const Folded& kernel, int bytes, uchar* out, const uchar* in,
    const UnsharpFixed* unsharp, bool rgb)
{
    using R = typename V::R;
    const int taps = int(kernel.weights.size()), half = taps / 2;
    const R zero = V::Zero();
    const R alpha = rgb ? V::Set1(int(0xFF000000u)) : zero;
    const R mixWeights = unsharp
        ? V::Set1(int(quint32(quint16(unsharp->keep)) | (quint32(quint16(qint16(-unsharp->subtract))) << 16)))
        : zero;
    int i = 0;
    for (; i + V::kBytes <= bytes; i += V::kBytes) {
        // Term t as 16-bit lanes: rows t and taps-1-t added, the centre row alone, nothing past the centre.
        auto term = [&](int t, R& lo, R& hi) {
            if (t > half) {
                lo = hi = zero;
                return;
            }
            const R a = V::Load(rows[t] + i);
            lo = V::UnpackLo8(a, zero);
            hi = V::UnpackHi8(a, zero);
            if (t < half) {
                const R b = V::Load(rows[taps - 1 - t] + i);
                lo = V::Add16(lo, V::UnpackLo8(b, zero));
                hi = V::Add16(hi, V::UnpackHi8(b, zero));
            }
        };
        R acc[4] = { zero, zero, zero, zero };
        auto add = [&](const R& loA, const R& hiA, const R& loB, const R& hiB, qint32 pair) {
            const R w = V::Set1(pair);
            acc[0] = V::Add32(acc[0], V::Madd(V::UnpackLo16(loA, loB), w));
            acc[1] = V::Add32(acc[1], V::Madd(V::UnpackHi16(loA, loB), w));
            acc[2] = V::Add32(acc[2], V::Madd(V::UnpackLo16(hiA, hiB), w));
            acc[3] = V::Add32(acc[3], V::Madd(V::UnpackHi16(hiA, hiB), w));
        };
        int p = 0;
        for (; 2 * p + 1 < half; ++p) { // two mirrored pairs of rows
            const R a0 = V::Load(rows[2 * p] + i), a1 = V::Load(rows[taps - 1 - 2 * p] + i);
            const R b0 = V::Load(rows[2 * p + 1] + i), b1 = V::Load(rows[taps - 2 - 2 * p] + i);
            add(V::Add16(V::UnpackLo8(a0, zero), V::UnpackLo8(a1, zero)),
                V::Add16(V::UnpackHi8(a0, zero), V::UnpackHi8(a1, zero)),
                V::Add16(V::UnpackLo8(b0, zero), V::UnpackLo8(b1, zero)),
                V::Add16(V::UnpackHi8(b0, zero), V::UnpackHi8(b1, zero)), kernel.pairs[size_t(p)]);
        }
        R loA, hiA, loB, hiB; // what is left: the centre, with or without one more mirrored pair before it
        term(2 * p, loA, hiA);
        term(2 * p + 1, loB, hiB);
        add(loA, hiA, loB, hiB, kernel.pairs[size_t(p)]);

        R result[4];
        if (!unsharp) {
            const R round = V::Set1(PixelKernels::kWeightOne / 2);
            for (int j = 0; j < 4; ++j)
                result[j] = V::Srai32(V::Add32(acc[j], round), PixelKernels::kWeightBits);
        } else {
            const R round7 = V::Set1(64), round19 = V::Set1(1 << 18);
            for (int j = 0; j < 4; ++j)
                acc[j] = V::Srai32(V::Add32(acc[j], round7), 7);
            const R filtered[2] = { V::Packs32(acc[0], acc[1]), V::Packs32(acc[2], acc[3]) };
            const R source = V::Load(in + i);
            const R scaled[2] = { V::Slli16(V::UnpackLo8(source, zero), 7), V::Slli16(V::UnpackHi8(source, zero), 7) };
            for (int j = 0; j < 4; ++j) {
                const R pair = j % 2 ? V::UnpackHi16(scaled[j / 2], filtered[j / 2])
                                     : V::UnpackLo16(scaled[j / 2], filtered[j / 2]);
                result[j] = V::Srai32(V::Add32(V::Madd(pair, mixWeights), round19), 19);
            }
        }
        const R packed = V::Packus16(V::Packs32(result[0], result[1]), V::Packs32(result[2], result[3]));
        V::Store(out + i, unsharp ? V::Or(packed, alpha) : packed);
    }
    return i;
}

// The whole blocks of RunWeighted's row; `pairs` holds the weights two by two, an odd last one with 0.
template <class V> int runWeightedBlocks(const uchar* const* rows, const qint32* pairs, int taps, int bytes, uchar* out)
{
    using R = typename V::R;
    const R zero = V::Zero();
    const R round = V::Set1(PixelKernels::kWeightOne / 2);
    int i = 0;
    for (; i + V::kBytes <= bytes; i += V::kBytes) {
        R acc[4] = { round, round, round, round };
        for (int k = 0; k < taps; k += 2) {
            const R a = V::Load(rows[k] + i);
            const R b = k + 1 < taps ? V::Load(rows[k + 1] + i) : zero;
            const R lo = V::UnpackLo8(a, b), hi = V::UnpackHi8(a, b); // a0 b0 a1 b1 ...
            const R w = V::Set1(pairs[k / 2]);
            acc[0] = V::Add32(acc[0], V::Madd(V::UnpackLo8(lo, zero), w));
            acc[1] = V::Add32(acc[1], V::Madd(V::UnpackHi8(lo, zero), w));
            acc[2] = V::Add32(acc[2], V::Madd(V::UnpackLo8(hi, zero), w));
            acc[3] = V::Add32(acc[3], V::Madd(V::UnpackHi8(hi, zero), w));
        }
        for (R& a : acc)
            a = V::Srai32(a, PixelKernels::kWeightBits);
        V::Store(out + i, V::Packus16(V::Packs32(acc[0], acc[1]), V::Packs32(acc[2], acc[3])));
    }
    return i;
}

} // namespace
