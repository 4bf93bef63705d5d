// Platform layer for POSIX systems.
#include "platform/platform.h"
#include "platform/transfer.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstdlib>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

int descriptor(PLATFORM_Stream stream) {
  switch (stream) {
    case PLATFORM_Stream::Input:
      return STDIN_FILENO;
    case PLATFORM_Stream::Output:
      return STDOUT_FILENO;
    case PLATFORM_Stream::Error:
      break;
  }
  return STDERR_FILENO;
}

// Rounding to nearest for every double operation. A process starts so;
// this makes sure of it through the processor's own control register where
// it can, since fesetround would load the maths library for this call.
void round_to_nearest() {
#if defined(__x86_64__)
  _mm_setcsr(_mm_getcsr() & ~0x6000u);  // MXCSR bits 13 and 14: 00 to nearest
  // And the x87 unit's, as fesetround sets both (bits 10 and 11).
  unsigned short x87;
  __asm__ volatile("fnstcw %0" : "=m"(x87));
  x87 = static_cast<unsigned short>(x87 & ~0x0C00u);
  __asm__ volatile("fldcw %0" : : "m"(x87));
#elif defined(__aarch64__)
  unsigned long long control;
  __asm__ volatile("mrs %0, fpcr" : "=r"(control));
  control &= ~(3ull << 22);  // FPCR.RMode, bits 22 and 23: 00 to nearest
  __asm__ volatile("msr fpcr, %0" : : "r"(control));
#else
  std::fesetround(FE_TONEAREST);
#endif
}

}  // namespace

void PLATFORM_Start() {
  // A reader that has gone makes write fail with EPIPE instead of killing us.
  std::signal(SIGPIPE, SIG_IGN);
  round_to_nearest();
}

bool PLATFORM_IsDevice(PLATFORM_Stream stream) {
  if (isatty(descriptor(stream)) == 1) return true;
  // A closed or unknown handle counts as a console; only "not a terminal"
  // says the stream is redirected.
  return errno != ENOTTY;
}

PLATFORM_Transfer PLATFORM_Read(char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
    if (got >= 0) {
      return {static_cast<std::size_t>(got), PLATFORM_Failure::None};
    }
    if (errno != EINTR) return {0, PLATFORM_FailureOf(static_cast<unsigned long>(errno))};
  }
}

PLATFORM_Transfer PLATFORM_Write(PLATFORM_Stream stream, const char* bytes,
                                 std::size_t count) {
  const int to = descriptor(stream);
  return PLATFORM_WriteAll(bytes, count, [to](const char* from, std::size_t left) {
    for (;;) {
      const ssize_t put = ::write(to, from, left);
      if (put >= 0) return PLATFORM_Transfer{static_cast<std::size_t>(put), PLATFORM_Failure::None};
      if (errno != EINTR) {
        return PLATFORM_Transfer{0, PLATFORM_FailureOf(static_cast<unsigned long>(errno))};
      }
    }
  });
}

void PLATFORM_DiscardTypedInput() {
  if (isatty(STDIN_FILENO) == 1) tcflush(STDIN_FILENO, TCIFLUSH);
}

void PLATFORM_AtExit(void (*step)()) { std::atexit(step); }

void PLATFORM_Exit(int status) { std::exit(status); }
