#pragma once
// The few elementary functions whose results the game's state depends on
// (rotations, easing curves, turning by drag), computed the same, bit for bit,
// on every target. The C libraries differ in the last bits (glibc even picks
// another variant on CPUs with FMA; the page runs musl's), which would let the
// page and the simulator drift apart. Only +, -, *, / and exact operations are
// used, so any IEEE double machine gives the same answer; accurate to about two
// units in the last place (pow loses more as |y log x| grows).
namespace gloop::portable {

double sin(double x);
double cos(double x);
double exp(double x);
double exp2(double x);
double log(double x);            // x > 0
double pow(double x, double y);  // x >= 0 (as exp(y log x))
double atan2(double y, double x);

}  // namespace gloop::portable
