#pragma once

#include "platform/PictureFilters.h"

// The kit's GraphicsMagick image class: made from a picture, changed by sharpen, blur and rotate (with
// ImageMagick's meaning of radius, sigma and angle), and copied back as a picture. The mask goes along.
class GMImageMBS
{
public:
    explicit GMImageMBS(PictureRef picture, PictureFilters::CheckPoint checkPoint = {});

    void sharpen(double radius, double sigma);
    void blur(double radius, double sigma);
    // Corners that a rotation by other than a multiple of 90 degrees adds are white.
    void rotate(double degrees);

    // The picture as it now is; the source itself when nothing changed it.
    PictureRef CopyPicture() const { return m_picture; }

private:
    PictureRef m_picture;
    PictureFilters::CheckPoint m_checkPoint;
};
