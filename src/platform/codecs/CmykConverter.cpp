/*
 * Chooses once, in the constructor, how every later Convert call works: through a Little CMS
 * transform when the profile opens as CMYK, otherwise by arithmetic on the ink values. A failure
 * on the way is not reported; it leaves m_transform null, which selects the arithmetic.
 */
#include "platform/codecs/CmykConverter.h"

#include "platform/codecs/IccProfile.h"

#include <lcms2.h>

#include <cstring>
#include <vector>

namespace {

void silentErrors(cmsContext, cmsUInt32Number, const char*)
{
}

} // namespace

CmykConverter::CmykConverter(const QByteArray& profile, bool inverted)
    : m_inverted(inverted)
{
    if (IccProfile::ColorSpace(profile) != "CMYK")
        return;
    // Little CMS reports a broken profile through its handler; the program only needs to know that it failed.
    static const bool quiet = [] {
        // The handler is global to the library's default context, so setting it once is enough.
        cmsSetLogErrorHandler(silentErrors);
        return true;
    }();
    Q_UNUSED(quiet);
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    if (!source)
        return;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const cmsUInt32Number input = inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8;
    // The result is read as native 32-bit words, so the byte order in memory follows the
    // machine's.
    const cmsUInt32Number output = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
    if (srgb && cmsGetColorSpace(source) == cmsSigCmykData)
        m_transform = cmsCreateTransform(source, input, srgb, output, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(source);
    if (srgb)
        cmsCloseProfile(srgb);
}

CmykConverter::~CmykConverter()
{
    if (m_transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
}

void CmykConverter::Convert(const uchar* cmyk, quint32* rgb, int count) const
{
    if (m_transform) {
        // Little CMS reads and writes the row at once, so an in-place row goes through a copy.
        std::vector<uchar> input(cmyk, cmyk + qsizetype(count) * 4);
        cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), input.data(), rgb, cmsUInt32Number(count));
        // The transform leaves the alpha byte unwritten, so it is set here.
        for (int x = 0; x < count; ++x)
            rgb[x] |= 0xFF000000u;
        return;
    }
    for (int x = 0; x < count; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!m_inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // With 0 as full ink, c = 128 and k = 128 give red 128 * 128 / 255 = 64.
        rgb[x] = 0xFF000000u | quint32(c * k / 255) << 16 | quint32(m * k / 255) << 8 | quint32(y * k / 255);
    }
}
