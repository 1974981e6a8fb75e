#pragma once

// The Penner easing curves of the animation kit. Each takes the elapsed time t, the begin value b, the total
// change c and the duration d (t and d in one unit) and gives the value at t. Nothing is clamped: a time outside
// 0..d goes through the same formula, and a duration of 0 gives infinities or NaN unless a special case answers
// first. Callers that need whole numbers must deal with those.
namespace AKEasing {

double linearTween(double t, double b, double c, double d);

double easeInQuad(double t, double b, double c, double d);
double easeOutQuad(double t, double b, double c, double d);
double easeInOutQuad(double t, double b, double c, double d);

double easeInCubic(double t, double b, double c, double d);
double easeOutCubic(double t, double b, double c, double d);
double easeInOutCubic(double t, double b, double c, double d);

double easeInQuart(double t, double b, double c, double d);
double easeOutQuart(double t, double b, double c, double d);
double easeInOutQuart(double t, double b, double c, double d);

double easeInQuint(double t, double b, double c, double d);
double easeOutQuint(double t, double b, double c, double d);
double easeInOutQuint(double t, double b, double c, double d);

double easeInSine(double t, double b, double c, double d);
double easeOutSine(double t, double b, double c, double d);
double easeInOutSine(double t, double b, double c, double d);

double easeInExpo(double t, double b, double c, double d);
double easeOutExpo(double t, double b, double c, double d);
double easeInOutExpo(double t, double b, double c, double d);

double easeInCirc(double t, double b, double c, double d);
double easeOutCirc(double t, double b, double c, double d);
double easeInOutCirc(double t, double b, double c, double d);

// a is the amplitude, p the period in the unit of d. easeInElastic takes p = -1 as "not given", the other two
// p = 0; an amplitude below |c| (or 0 for Out and InOut) means c.
double easeInElastic(double t, double b, double c, double d, double a, double p);
double easeOutElastic(double t, double b, double c, double d, double a, double p);
double easeInOutElastic(double t, double b, double c, double d, double a, double p);

// s is the overshoot; -1 stands for the usual 1.70158.
double easeInBack(double t, double b, double c, double d, double s);
double easeOutBack(double t, double b, double c, double d, double s);
double easeInOutBack(double t, double b, double c, double d, double s);

double easeInBounce(double t, double b, double c, double d);
double easeOutBounce(double t, double b, double c, double d);
double easeInOutBounce(double t, double b, double c, double d);

// The curve numbered method (0 linear, then In, Out, InOut of Quad, Cubic, Quart, Quint, Sine, Expo, Circ,
// Elastic, Back and Bounce, up to 30). Any other number gives 0.0.
double getEaseValue(int method, double t, double b, double c, double d);

} // namespace AKEasing
