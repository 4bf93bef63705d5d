// A scripted stand-in for the platform layer, linked into the tests.
//
// Reads hand out scripted requests; writes are recorded per stream and can
// be answered with a shortfall; the exit runs the registered exit-time step
// and then throws FAKE_Exit, so a test sees the status and every byte.
#ifndef HELIO_TESTS_FAKES_PLATFORM_FAKE_H_
#define HELIO_TESTS_FAKES_PLATFORM_FAKE_H_

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

/// Thrown by the fake's PLATFORM_Exit.
struct FAKE_Exit {
  int status;
};

/// One scripted read request: the bytes it brings, or a refusal.
struct FAKE_Read {
  std::string bytes;
  bool fails = false;
};

struct FAKE_Platform {
  bool input_device = false;
  bool output_device = false;
  std::deque<FAKE_Read> reads;  // when empty, a request brings 0 bytes
  int read_requests = 0;
  std::string output;  // every byte written to standard output
  std::string error;   // every byte written to standard error
  std::vector<std::string> output_writes;  // one entry per write call
  // From this many bytes of standard output on, writes stop short with
  // output_failure.
  std::size_t output_capacity = static_cast<std::size_t>(-1);
  PLATFORM_Failure output_failure = PLATFORM_Failure::Other;
  int typed_input_discarded = 0;  // calls of PLATFORM_DiscardTypedInput
  void (*exit_step)() = nullptr;
  bool exit_step_run = false;
};

/// The fake's state; FAKE_Reset gives a fresh one, with standard input and
/// output both devices (a console) or both redirected.
FAKE_Platform& FAKE();
void FAKE_Reset(bool devices = false);

/// Scripts input that arrives as a file or pipe does: read requests of up
/// to the requested size, in order.
void FAKE_Stream(const std::string& bytes);

/// Scripts typed lines: one read request brings one line.
void FAKE_Lines(const std::vector<std::string>& lines);

/// Runs a routine that ends the process and returns its exit status; -1 when
/// it returned instead.
int FAKE_Run(const std::function<void()>& routine);

#endif  // HELIO_TESTS_FAKES_PLATFORM_FAKE_H_
