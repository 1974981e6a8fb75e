#pragma once

#include <QByteArray>
#include <QtGlobal>

// Converts 8-bit CMYK pixels to RGB through the source's own ICC profile (Little CMS, into sRGB), so that the
// colours the profile describes survive; without a usable CMYK profile, by the plain formula.
class CmykConverter
{
public:
    // inverted: 0 is full ink, as Adobe writes CMYK JPEGs.
    CmykConverter(const QByteArray& profile, bool inverted);
    ~CmykConverter();
    CmykConverter(const CmykConverter&) = delete;
    CmykConverter& operator=(const CmykConverter&) = delete;

    // Whether the profile is used (else the plain formula).
    bool UsesProfile() const { return m_transform != nullptr; }
    // Converts count pixels of 4 bytes C, M, Y, K into opaque 0xffRRGGBB words; cmyk and rgb may be the same memory.
    void Convert(const uchar* cmyk, quint32* rgb, int count) const;

private:
    void* m_transform = nullptr; // a cmsHTRANSFORM
    bool m_inverted;
};
