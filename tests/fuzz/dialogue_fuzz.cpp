// Fuzz target: the whole dialogue, with arbitrary bytes as its input.
//
// Input: one byte of flags (bit 0: standard input and output are devices,
// bit 1: the input arrives in requests of one line each, as typed), then the
// answers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogue/driver.h"
#include "expected_dialogue.h"
#include "fakes/platform-fake.h"
#include "fuzz_checks.h"

namespace {

bool is_field_character(char c) {
  return c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const bool devices = FUZZ_Arrangement(data[0]);
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 2) != 0) {
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t end = input.find('\n', at);
      const std::size_t next =
          end == std::string::npos ? input.size() : end + 1;
      FAKE().reads.push_back({input.substr(at, next - at)});
      at = next;
    }
  } else {
    FAKE_Stream(input);
  }

  const int status = FAKE_Run([] { HELIO_Finder(); });
  const FAKE_Platform& fake = FAKE();
  const std::string& output = fake.output;

  if (status == 0) {
    FUZZ_Require(fake.error.empty(), "a stop writes no report", fake.error);
    const std::string head = EXPECTED_Asked(8) + EXPECTED_ResultHeading();
    const std::string& tail = EXPECTED_Stop;
    FUZZ_Require(output.size() == head.size() + 11 + tail.size() &&
                     output.compare(0, head.size(), head) == 0 &&
                     output.compare(head.size() + 11, tail.size(), tail) == 0,
                 "a finished run writes the whole dialogue", output);
    for (std::size_t i = head.size(); i < head.size() + 11; ++i) {
      FUZZ_Require(is_field_character(output[i]), "the result line is numeric",
                   output);
    }
    return 0;
  }

  FUZZ_Require(status == 1, "a run ends with status 0 or 1");
  FUZZ_Require(FUZZ_IsOneReport(fake.error), "exactly one report", fake.error);
  // A failure ends the run right after the question whose answer failed, or
  // after the eighth answer; on a console the exit may end the open line.
  bool whole = false;
  for (int count = 1; count <= 8 && !whole; ++count) {
    whole = output == EXPECTED_Asked(count) ||
            (devices && output == EXPECTED_Asked(count) + "\r\n");
  }
  FUZZ_Require(whole, "a failed run writes whole records only", output);
  return 0;
}
