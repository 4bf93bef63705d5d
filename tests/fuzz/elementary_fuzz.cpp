// Fuzz target: eight bytes make a double, and each elementary function's
// result on it must be MPFR's, bit for bit; the sine and cosine taken
// together must be the same bits as taken apart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/mpfr_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  for (ELEMENTARY_Function f : {ELEMENTARY_Function::Sin, ELEMENTARY_Function::Cos,
                                ELEMENTARY_Function::Asin, ELEMENTARY_Function::Atan}) {
    const double want = REFERENCE_Mpfr(f, x);
    const double got = REFERENCE_Ours(f, x);
    if (!REFERENCE_Same(want, got)) {
      std::fprintf(stderr, "%s(%a): MPFR %a, ours %a\n", REFERENCE_Name(f), x, want, got);
      std::abort();
    }
  }
  const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(x);
  if (!REFERENCE_Same(both.sin, ELEMENTARY_Sin(x)) || !REFERENCE_Same(both.cos, ELEMENTARY_Cos(x))) {
    std::fprintf(stderr, "sincos(%a): %a %a, apart %a %a\n", x, both.sin, both.cos,
                 ELEMENTARY_Sin(x), ELEMENTARY_Cos(x));
    std::abort();
  }
  return 0;
}
