// Fuzz target: the decimal conversion against GNU MPFR, and the reader's
// float after it.
//
// Input: two bytes of exponent (little-endian, taken from -1000 to 1047),
// then one byte a mantissa character: its value modulo 11 is a digit, or 10
// the point (a second point is a 0). At most 250 characters are taken.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/console.h"
#include "dialogue/decimal.h"
#include "dialogue/number_input.h"
#include "fakes/platform-fake.h"
#include "fuzz_checks.h"
#include "support/decimal_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const long long exponent = (data[0] | data[1] << 8) % 2048 - 1000;
  std::string mantissa;
  bool point = false;
  for (std::size_t i = 2; i < size && mantissa.size() < 250; ++i) {
    const int symbol = data[i] % 11;
    if (symbol == 10 && !point) {
      mantissa += '.';
      point = true;
    } else {
      mantissa += static_cast<char>('0' + symbol % 10);
    }
  }
  if (mantissa == ".") return 0;

  const std::string text = mantissa + "e" + std::to_string(exponent);
  const double want = REFERENCE_NearestDouble(text);
  const double got = DECIMAL_Nearest(mantissa, exponent);
  if (REFERENCE_Bits(want) != REFERENCE_Bits(got)) {
    std::fprintf(stderr, "%s: MPFR %a, ours %a\n", text.c_str(), want, got);
    std::abort();
  }

  // The reader stores the float nearest to that double, or reports its size.
  FAKE_Reset();
  FAKE_Stream(text + "\n");
  CONSOLE_Open();
  float value = 0.0f;
  const int status = FAKE_Run([&] { CONSOLE_ReadNumber(value); });
  if (std::isinf(want)) {
    FUZZ_Require(FAKE().error.find("F6102") != std::string::npos, "F6102 beyond doubles", text);
  } else if (want > 0x1.fffffe0000001p127) {
    FUZZ_Require(FAKE().error.find("F6104") != std::string::npos, "F6104 beyond floats", text);
  } else {
    FUZZ_Require(status == -1, "a number in range is stored", text + FAKE().error);
    FUZZ_Require(REFERENCE_Bits(value) == REFERENCE_Bits(REFERENCE_NearestFloat(want)),
                 "the stored float is the double's nearest", text);
  }
  return 0;
}
