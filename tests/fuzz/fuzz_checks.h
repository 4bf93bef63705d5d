// What every fuzz input must leave behind, whatever its bytes.
#ifndef HELIO_TESTS_FUZZ_FUZZ_CHECKS_H_
#define HELIO_TESTS_FUZZ_FUZZ_CHECKS_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fakes/platform-fake.h"

/// Stops the fuzzer with a message when a property does not hold.
inline void FUZZ_Require(bool holds, const char* what,
                         const std::string& detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n%s\n", what, detail.c_str());
  std::abort();
}

/// Starts an input on a fresh fake: bit 0 of the flags makes standard input
/// and output devices (one shared console channel), clear redirects both.
inline bool FUZZ_Arrangement(std::uint8_t flags) {
  const bool devices = (flags & 1) != 0;
  FAKE_Reset(devices);
  return devices;
}

/// The message line of a console failure number; empty for one the
/// program does not have.
inline std::string FUZZ_ConsoleMessage(int wanted) {
#define FAILURE_CONSOLE(name, number, message, manual, polish, ...) \
  if (wanted == number) return message;
#include "failure/console_failures.inc"
#undef FAILURE_CONSOLE
  return {};
}

/// Whether the bytes are exactly one failure report of a number the program
/// raises, in the form "CR LF run-time error F6103: READ(CON) CR LF - text
/// CR LF" or with "M6205: MATH".
inline bool FUZZ_IsOneReport(const std::string& error) {
  const std::string prefix = "\r\nrun-time error ";
  if (error.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t at = prefix.size();
  if (error.size() < at + 5) return false;
  const char letter = error[at];
  int number = 0;
  for (std::size_t i = at + 1; i < at + 5; ++i) {
    if (error[i] < '0' || error[i] > '9') return false;
    number = number * 10 + (error[i] - '0');
  }
  at += 5;
  std::string operation;
  if (letter == 'F') {
    const std::string message = FUZZ_ConsoleMessage(number);
    if (message.empty()) return false;
    operation = ": READ(CON)\r\n- " + message;
  } else if (letter == 'M') {
    operation = ": MATH\r\n- ";
  } else {
    return false;
  }
  if (error.compare(at, operation.size(), operation) != 0) return false;
  at += operation.size();
  // A math message is free text; the message line ends the report.
  const std::size_t end = error.find("\r\n", at);
  if (letter == 'M' && end == at) return false;
  return end != std::string::npos && end + 2 == error.size();
}

#endif  // HELIO_TESTS_FUZZ_FUZZ_CHECKS_H_
