/*
 * Computes the value of an animated quantity at one moment, from the elapsed time, the begin
 * value, the change and the duration. getEaseValue is the numbered entry: it picks a curve and
 * fills in the markers that make the elastic and back curves use their defaults. The curves keep
 * no state, so calls may come in any order and for any time. In forms start slowly, Out forms end
 * slowly, and InOut forms join two half-size pieces that meet at b + c / 2.
 */
#include "ui/controls/animation/AKEasing.h"

#include <cmath>
#include <iterator>

namespace AKEasing {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;
constexpr double TwoPi = 6.283185307179586;
constexpr double DefaultOvershoot = 1.70158;

double pow2(double x)
{
    return std::pow(2.0, x);
}

// The comparison is exact, so only -1 selects the default. An s of 0 is used as given and takes
// the pull-back out of the curve, leaving a plain cubic.
double overshoot(double s)
{
    return s == -1 ? DefaultOvershoot : s;
}

// The amplitude actually used and the phase shift that goes with it.
struct Swing
{
    double a;
    double k;
};

// The shift k makes the sine equal c / a at the curve's fixed end, so the swing meets b or b + c
// there whatever the amplitude. For a = c that is a quarter period, the p / 4 of the first branch.
Swing swing(double a, double c, double p, bool zeroMeansChange)
{
    // Amplitudes below |c| must not reach asin, whose argument has to stay within -1..1. The zero
    // test also covers c = 0, where a = 0 is not below |c| and c / a would be 0 / 0.
    if ((zeroMeansChange && a == 0) || a < std::fabs(c))
        return { c, p / 4 };
    return { a, p / TwoPi * std::asin(c / a) };
}

} // namespace

double linearTween(double t, double b, double c, double d)
{
    return b + t * c / d;
}

// With b = 100, c = 200 and d = 1000, t = 500 gives u = 0.5 and 200 * 0.25 + 100 = 150, a quarter
// of the way at half time.
double easeInQuad(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u + b;
}

double easeOutQuad(double t, double b, double c, double d)
{
    const double u = t / d;
    return -c * u * (u - 2) + b;
}

double easeInOutQuad(double t, double b, double c, double d)
{
    // Measured in half durations, u runs from 0 to 2 and the halves meet at 1. There the first
    // gives c / 2, and the second gives -c / 2 * (0 - 1), the same value.
    const double u = t / (d / 2);
    if (u < 1)
        return c / 2 * u * u + b;
    return -c / 2 * ((u - 1) * (u - 3) - 1) + b;
}

double easeInCubic(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u * u + b;
}

double easeOutCubic(double t, double b, double c, double d)
{
    // Shifted by one, u runs from -1 to 0, so the cube climbs from -1 to 0 and the added 1 turns
    // that into 0 to 1.
    const double u = t / d - 1;
    return c * (u * u * u + 1) + b;
}

double easeInOutCubic(double t, double b, double c, double d)
{
    const double u = t / (d / 2);
    if (u < 1)
        return c / 2 * u * u * u + b;
    const double v = u - 2;
    return c / 2 * (v * v * v + 2) + b;
}

double easeInQuart(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u * u * u + b;
}

double easeOutQuart(double t, double b, double c, double d)
{
    const double u = t / d - 1;
    // An even power loses the sign of u, so the term falls from 1 to 0 and needs the negative
    // factor, unlike the cubic and quintic forms.
    return -c * (u * u * u * u - 1) + b;
}

double easeInOutQuart(double t, double b, double c, double d)
{
    const double u = t / (d / 2);
    if (u < 1)
        return c / 2 * u * u * u * u + b;
    const double v = u - 2;
    return -c / 2 * (v * v * v * v - 2) + b;
}

double easeInQuint(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u * u * u * u + b;
}

double easeOutQuint(double t, double b, double c, double d)
{
    const double u = t / d - 1;
    return c * (u * u * u * u * u + 1) + b;
}

double easeInOutQuint(double t, double b, double c, double d)
{
    const double u = t / (d / 2);
    if (u < 1)
        return c / 2 * u * u * u * u * u + b;
    const double v = u - 2;
    return c / 2 * (v * v * v * v * v + 2) + b;
}

double easeInSine(double t, double b, double c, double d)
{
    return -c * std::cos(t / d * HalfPi) + c + b;
}

double easeOutSine(double t, double b, double c, double d)
{
    return c * std::sin(t / d * HalfPi) + b;
}

double easeInOutSine(double t, double b, double c, double d)
{
    return -c / 2 * (std::cos(t * Pi / d) - 1) + b;
}

double easeInExpo(double t, double b, double c, double d)
{
    // The exponential never reaches zero: at t = 0 the formula would give b + c / 1024, so the
    // start is answered exactly. This also avoids 0 / 0 when d is 0.
    if (t == 0)
        return b;
    return c * pow2(10 * (t / d - 1)) + b;
}

double easeOutExpo(double t, double b, double c, double d)
{
    // Without this case the curve would stop c / 1024 short of its target.
    if (t == d)
        return b + c;
    return c * (1 - pow2(-10 * t / d)) + b;
}

double easeInOutExpo(double t, double b, double c, double d)
{
    if (t == 0)
        return b;
    if (t == d)
        return b + c;
    const double u = t / (d / 2);
    if (u < 1)
        return c / 2 * pow2(10 * (u - 1)) + b;
    return c / 2 * (2 - pow2(-10 * (u - 1))) + b;
}

double easeInCirc(double t, double b, double c, double d)
{
    const double u = t / d;
    // Past the end u exceeds 1 and the root of a negative number is NaN. AKMoveTask's finite check
    // relies on this to fall back to its target.
    return -c * (std::sqrt(1 - u * u) - 1) + b;
}

double easeOutCirc(double t, double b, double c, double d)
{
    const double u = t / d - 1;
    return c * std::sqrt(1 - u * u) + b;
}

double easeInOutCirc(double t, double b, double c, double d)
{
    const double u = t / (d / 2);
    if (u < 1)
        return -c / 2 * (std::sqrt(1 - u * u) - 1) + b;
    const double v = u - 2;
    return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
}

double easeInElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    const double u = t / d;
    if (u == 1)
        return b + c;
    // The default period is three tenths of the duration, so a little over three swings fit into
    // the run.
    if (p == -1)
        p = 0.3 * d;
    const Swing s = swing(a, c, p, false);
    // v runs from -1 to 0, so the swing grows from 1/1024 of its amplitude to the full one, and v
    // * d is the time left, negated.
    const double v = u - 1;
    return b - s.a * pow2(10 * v) * std::sin((v * d - s.k) * TwoPi / p);
}

double easeOutElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    const double u = t / d;
    if (u == 1)
        return b + c;
    if (p == 0)
        p = 0.3 * d;
    const Swing s = swing(a, c, p, true);
    return s.a * pow2(-10 * u) * std::sin((u * d - s.k) * TwoPi / p) + c + b;
}

double easeInOutElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    const double u = t / (d / 2);
    if (u == 2)
        return b + c;
    if (p == 0)
        p = 0.45 * d;
    const Swing s = swing(a, c, p, true);
    // v runs from -1 to 1 while v * d covers 2 * d, so the swing passes at double speed. At v = 0
    // both branches give b + c / 2.
    const double v = u - 1;
    const double w = (v * d - s.k) * TwoPi / p;
    if (u < 1)
        return b - 0.5 * s.a * pow2(10 * v) * std::sin(w);
    return b + c + 0.5 * s.a * pow2(-10 * v) * std::sin(w);
}

double easeInBack(double t, double b, double c, double d, double s)
{
    s = overshoot(s);
    const double u = t / d;
    // The bracket is negative until u = s / (s + 1), about 0.63 for the default, so the value
    // first moves away from the target. At half time it is 0.25 * (1.35079 - 1.70158), or about
    // -0.088 of c.
    return c * u * u * ((s + 1) * u - s) + b;
}

double easeOutBack(double t, double b, double c, double d, double s)
{
    s = overshoot(s);
    const double u = t / d - 1;
    return c * (u * u * ((s + 1) * u + s) + 1) + b;
}

double easeInOutBack(double t, double b, double c, double d, double s)
{
    // Each half carries only c / 2, so the overshoot is enlarged to keep the default dip at about
    // a tenth of c.
    const double r = overshoot(s) * 1.525;
    const double u = t / (d / 2);
    if (u < 1)
        return c / 2 * (u * u * ((r + 1) * u - r)) + b;
    const double v = u - 2;
    return c / 2 * (v * v * ((r + 1) * v + r) + 2) + b;
}

double easeInBounce(double t, double b, double c, double d)
{
    // The Out curve run backwards and turned over. It is called with a begin value of 0 so that b
    // is added just once.
    return c - easeOutBounce(d - t, 0, c, d) + b;
}

double easeOutBounce(double t, double b, double c, double d)
{
    // Four parabolas with the factor 7.5625 = 2.75 * 2.75 share the run, split at 4/11, 8/11 and
    // 10/11. Each is centred on its piece and reaches b + c at the splits: at u = 4/11 the second
    // gives 7.5625 * 0.03306 + 0.75 = 1. The added constants are the low points of the rebounds,
    // so changing one number breaks the joins.
    const double u = t / d;
    if (u < 0.36363636363636365)
        return c * (7.5625 * u * u) + b;
    if (u < 0.7272727272727273) {
        const double v = u - 0.5454545454545454;
        return c * (7.5625 * v * v + 0.75) + b;
    }
    if (u < 0.9090909090909091) {
        const double v = u - 0.8181818181818182;
        return c * (7.5625 * v * v + 0.9375) + b;
    }
    const double v = u - 0.9545454545454546;
    return c * (7.5625 * v * v + 0.984375) + b;
}

double easeInOutBounce(double t, double b, double c, double d)
{
    if (t < d / 2)
        return easeInBounce(2 * t, 0, c, d) * 0.5 + b;
    return easeOutBounce(2 * t - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

double getEaseValue(int method, double t, double b, double c, double d)
{
    using Curve = double (*)(double, double, double, double);
    // The position in this table is the method number, so the order is fixed. The table is also
    // tried before the switch: a 23rd entry would take number 22 away from easeInElastic.
    static constexpr Curve plain[] = {
        linearTween,
        easeInQuad,
        easeOutQuad,
        easeInOutQuad,
        easeInCubic,
        easeOutCubic,
        easeInOutCubic,
        easeInQuart,
        easeOutQuart,
        easeInOutQuart,
        easeInQuint,
        easeOutQuint,
        easeInOutQuint,
        easeInSine,
        easeOutSine,
        easeInOutSine,
        easeInExpo,
        easeOutExpo,
        easeInOutExpo,
        easeInCirc,
        easeOutCirc,
        easeInOutCirc,
    };
    constexpr int plainCount = int(std::size(plain));
    if (method >= 0 && method < plainCount)
        return plain[method](t, b, c, d);
    switch (method) {
    case 22:
        // The markers differ from the next two cases because this curve tests p against -1. The
        // amplitude of -1 lies below |c| for any change, so swing uses c.
        return easeInElastic(t, b, c, d, -1, -1);
    case 23:
        return easeOutElastic(t, b, c, d, 0, 0);
    case 24:
        return easeInOutElastic(t, b, c, d, 0, 0);
    case 25:
        return easeInBack(t, b, c, d, -1);
    case 26:
        return easeOutBack(t, b, c, d, -1);
    case 27:
        return easeInOutBack(t, b, c, d, -1);
    case 28:
        return easeInBounce(t, b, c, d);
    case 29:
        return easeOutBounce(t, b, c, d);
    case 30:
        return easeInOutBounce(t, b, c, d);
    default:
        return 0.0;
    }
}

} // namespace AKEasing
