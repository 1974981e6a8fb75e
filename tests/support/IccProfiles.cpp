#include "support/IccProfiles.h"

#include <QtEndian>

#include <lcms2.h>
#include <zlib.h>

#include <bitset>

namespace {

QByteArray saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

int midGrey(const cmsUInt16Number*, cmsUInt16Number out[], void*)
{
    const cmsCIELab lab { 50.0, 0.0, 0.0 };
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

// What libpng's table of broken sRGB profiles holds for the HP-Microsoft perceptual one.
constexpr int kHpLength = 3144;
constexpr quint32 kHpAdler = 0xf784f3fb;
constexpr quint32 kHpCrc = 0x182ea552;
constexpr quint32 kAdlerModulus = 65521;

quint32 adlerOf(const QByteArray& bytes)
{
    return quint32(
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

quint32 crcOf(const QByteArray& bytes)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// Sets the Adler-32 of `bytes` by filling the zeros of [from, end): the byte at index i adds its value to the sum A
// and (size - i) times its value to the sum B. The mass that A needs is spread evenly, then single units are moved
// from the back towards the front, each adding the distance moved to B; every byte stays far from 0 and 255.
void setAdler(QByteArray& bytes, qsizetype from, quint32 target)
{
    const qsizetype n = bytes.size();
    const qsizetype span = n - from;
    const quint32 mass
        = ((target & 0xFFFF) + kAdlerModulus - (adlerOf(bytes) & 0xFFFF)) % kAdlerModulus + kAdlerModulus;
    for (qsizetype i = 0; i < span; ++i)
        bytes[from + i] = char(mass / span + (quint32(i) < mass % span ? 1 : 0));
    quint32 need = ((target >> 16) + kAdlerModulus - (adlerOf(bytes) >> 16)) % kAdlerModulus;
    constexpr qsizetype kSources = 100;
    for (qsizetype j = 0; need > 0; ++j) {
        const qsizetype distance = qMin<qsizetype>(need, span - kSources);
        const qsizetype source = n - 1 - j;
        bytes[source] = char(bytes[source] - 1);
        bytes[source - distance] = char(bytes[source - distance] + 1);
        need -= quint32(distance);
    }
}

// Sets the CRC-32 of `bytes` without changing its Adler-32: [from, from + 3 * kToggles) holds 0x40s, and each triple
// may become 0x41 0x3E 0x41, which keeps both Adler sums. The CRC is affine in the bits, so the triples to change
// are a solution of a linear system over GF(2).
constexpr int kToggles = 96;

void setCrcKeepingAdler(QByteArray& bytes, qsizetype from, quint32 target)
{
    const QByteArray zeros(bytes.size(), '\0');
    struct Row
    {
        quint32 value = 0;
        std::bitset<kToggles> toggles;
    };
    Row basis[32];
    for (int t = 0; t < kToggles; ++t) {
        QByteArray change = zeros;
        change[from + 3 * t] = 0x01;
        change[from + 3 * t + 1] = 0x7E;
        change[from + 3 * t + 2] = 0x01;
        Row row { crcOf(change) ^ crcOf(zeros), {} };
        row.toggles.set(t);
        for (int bit = 31; bit >= 0 && row.value; --bit) {
            if (!(row.value >> bit & 1))
                continue;
            if (!basis[bit].value) {
                basis[bit] = row;
                break;
            }
            row.value ^= basis[bit].value;
            row.toggles ^= basis[bit].toggles;
        }
    }
    Row wanted { crcOf(bytes) ^ target, {} };
    for (int bit = 31; bit >= 0; --bit) {
        if (wanted.value >> bit & 1) {
            wanted.value ^= basis[bit].value;
            wanted.toggles ^= basis[bit].toggles;
        }
    }
    for (int t = 0; t < kToggles; ++t) {
        if (wanted.toggles.test(t)) {
            bytes[from + 3 * t] = 0x41;
            bytes[from + 3 * t + 1] = 0x3E;
            bytes[from + 3 * t + 2] = 0x41;
        }
    }
}

} // namespace

namespace IccProfiles {

QByteArray KnownIncorrectSrgb()
{
    QByteArray bytes = saved(cmsCreate_sRGBProfile());
    const qsizetype used = bytes.size();
    bytes.append(QByteArray(kHpLength - used, '\0'));
    qToBigEndian<quint32>(kHpLength, bytes.data());
    qToBigEndian<quint32>(0, bytes.data() + 64); // perceptual
    bytes.replace(84, 16, QByteArray(16, '\0')); // no profile ID
    bytes.replace(used, 3 * kToggles, QByteArray(3 * kToggles, 0x40));
    setAdler(bytes, used + 3 * kToggles, kHpAdler);
    setCrcKeepingAdler(bytes, used, kHpCrc);
    return bytes;
}

QByteArray PaddedRgb(int size)
{
    QByteArray bytes = saved(cmsCreate_sRGBProfile());
    bytes.append(QByteArray(qMax<qsizetype>(size - bytes.size(), 0), '\0'));
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((quint32(bytes.size()) >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

QByteArray Grey()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return saved(profile);
}

QByteArray CmykToMidGrey()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1); // a plain CLUT is stored as lut16, which version 4 does not allow
    cmsSetDeviceClass(profile, cmsSigInputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 2, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clut, midGrey, nullptr, 0);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, clut);
    cmsWriteTag(profile, cmsSigAToB0Tag, lut);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(lut);
    return saved(profile);
}

} // namespace IccProfiles
