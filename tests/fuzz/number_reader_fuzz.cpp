// Fuzz target: the number reader alone, in both console arrangements.
//
// Input: one byte of flags (bit 0: standard input and output are devices),
// then read requests, each a length byte and that many bytes; a length of 0
// is a request that brings nothing, the end of input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogue/console.h"
#include "dialogue/number_input.h"
#include "fakes/platform-fake.h"
#include "fuzz_checks.h"

namespace {

constexpr int reads_per_input = 8;  // as many as the dialogue makes
constexpr float untouched = 777.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  FUZZ_Arrangement(data[0]);
  for (std::size_t at = 1; at < size;) {
    const std::size_t length = data[at++];
    const std::size_t taken = std::min(length, size - at);
    FAKE().reads.push_back(
        {std::string(reinterpret_cast<const char*>(data + at), taken)});
    at += taken;
  }
  CONSOLE_Open();

  int begun = 0;
  const int status = FAKE_Run([&] {
    for (int i = 0; i < reads_per_input; ++i) {
      float value = untouched;
      CONSOLE_Text("Q");
      ++begun;
      CONSOLE_ReadNumber(value);
      // A stored value is always a finite float.
      FUZZ_Require(std::isfinite(value), "stored value is finite");
    }
  });

  const FAKE_Platform& fake = FAKE();
  if (status == -1) {
    FUZZ_Require(fake.error.empty(), "no report after reads that returned",
                 fake.error);
  } else {
    FUZZ_Require(status == 1, "a failed read ends with status 1");
    FUZZ_Require(FUZZ_IsOneReport(fake.error), "exactly one read report",
                 fake.error);
    FUZZ_Require(fake.error.find("READ(CON)") != std::string::npos,
                 "the reader raises read failures only", fake.error);
  }
  // Every question is a whole record with its line end, and at most one
  // more line end comes from the exit.
  std::string expected;
  for (int i = 0; i < begun; ++i) expected += "Q\r\n";
  const std::string& output = fake.output;
  const bool whole = output == expected || output == expected + "\r\n" ||
                     (status == -1 && output + "\r\n" == expected);
  FUZZ_Require(whole, "output holds whole records only", output);
  return 0;
}
