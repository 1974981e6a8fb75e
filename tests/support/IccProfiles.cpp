#include "support/IccProfiles.h"

#include <lcms2.h>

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

} // namespace

namespace IccProfiles {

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
