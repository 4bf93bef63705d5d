// Writes the arguments that twelve SOLAR_Angles calls, one per benchmark
// moment, give the elementary functions, in the order of the calls: the
// elementary functions' timing runs on them as the computation makes them.
//
// Linked with --wrap for each elementary function, so that the
// computation's calls come here first and go on to the function itself.
//
// Usage: record_arguments > solar_arguments.inc
#include <cstdio>

#include "elementary/elementary.h"
#include "moments.h"
#include "solar/solar.h"

// The linker sends the computation's calls of each function (by its C++
// name) to __wrap_ and the name, and calls of __real_ and the name to the
// function itself.
double real_sin(double x) __asm__("__real__Z14ELEMENTARY_Sind");
double real_cos(double x) __asm__("__real__Z14ELEMENTARY_Cosd");
ELEMENTARY_SineCosine real_sin_cos(double x) __asm__("__real__Z17ELEMENTARY_SinCosd");
double real_asin(double x) __asm__("__real__Z15ELEMENTARY_Asind");
double real_atan(double x) __asm__("__real__Z15ELEMENTARY_Atand");
double wrapped_sin(double x) __asm__("__wrap__Z14ELEMENTARY_Sind");
double wrapped_cos(double x) __asm__("__wrap__Z14ELEMENTARY_Cosd");
ELEMENTARY_SineCosine wrapped_sin_cos(double x) __asm__("__wrap__Z17ELEMENTARY_SinCosd");
double wrapped_asin(double x) __asm__("__wrap__Z15ELEMENTARY_Asind");
double wrapped_atan(double x) __asm__("__wrap__Z15ELEMENTARY_Atand");

namespace {

// Off while the computation's constants are made before main().
bool recording = false;

void record(const char* kind, double x) {
  if (recording) std::printf("    {BENCH_Kind::%s, %a},\n", kind, x);
}

}  // namespace

double wrapped_sin(double x) {
  record("Sin", x);
  return real_sin(x);
}
double wrapped_cos(double x) {
  record("Cos", x);
  return real_cos(x);
}
ELEMENTARY_SineCosine wrapped_sin_cos(double x) {
  record("SinCos", x);
  return real_sin_cos(x);
}
double wrapped_asin(double x) {
  record("Asin", x);
  return real_asin(x);
}
double wrapped_atan(double x) {
  record("Atan", x);
  return real_atan(x);
}

int main() {
  std::printf("// Written by bench/record_arguments.cpp: the elementary functions'\n"
              "// arguments in one SOLAR_Angles call per benchmark moment, in order.\n");
  std::printf("constexpr BENCH_Call BENCH_SolarCalls[] = {\n");
  recording = true;
  for (const BENCH_Moment& m : BENCH_Moments) {
    float latitude = m.latitude;
    float azimuth, elevation;
    SOLAR_Angles(m.year, m.day_of_year, m.decimal_hour, latitude, m.longitude, azimuth,
                 elevation);
  }
  recording = false;
  std::printf("};\n");
  return 0;
}
