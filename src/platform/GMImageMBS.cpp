/*
 * Runs each filter on the held picture and stores the result in its place, so that successive
 * calls build on one another, all with the check point given at construction.
 */
#include "platform/GMImageMBS.h"

GMImageMBS::GMImageMBS(PictureRef picture, PictureFilters::CheckPoint checkPoint)
    : m_picture(std::move(picture))
    , m_checkPoint(std::move(checkPoint))
{
    Checked(m_picture);
}

void GMImageMBS::sharpen(double radius, double sigma)
{
    m_picture = PictureFilters::Sharpen(m_picture, radius, sigma, m_checkPoint);
}

void GMImageMBS::blur(double radius, double sigma)
{
    m_picture = PictureFilters::Blur(m_picture, radius, sigma, m_checkPoint);
}

void GMImageMBS::rotate(double degrees)
{
    m_picture = PictureFilters::Rotate(m_picture, degrees, m_checkPoint);
}
