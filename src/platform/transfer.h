// Platform layer, inside: the write loop both systems' layers share, and
// what each system's error codes mean. Only the layer's sources and its
// tests include this.
#ifndef HELIO_PLATFORM_TRANSFER_H_
#define HELIO_PLATFORM_TRANSFER_H_

#include <cstddef>

#include "platform/platform.h"

/// What the system's error code of a refused transfer means: errno on
/// POSIX, GetLastError() on Win32.
PLATFORM_Failure PLATFORM_FailureOf(unsigned long code);

/// Writes every byte through request(bytes, count), which makes one write
/// request and says what it moved, until all are out: a refusal ends the
/// loop with the bytes moved before it, and so does a request that moves
/// nothing, since the stream would take nothing more.
template <typename Request>
PLATFORM_Transfer PLATFORM_WriteAll(const char* bytes, std::size_t count,
                                    Request request) {
  std::size_t done = 0;
  while (done < count) {
    const PLATFORM_Transfer step = request(bytes + done, count - done);
    done += step.bytes;
    if (step.failure != PLATFORM_Failure::None) return {done, step.failure};
    if (step.bytes == 0) return {done, PLATFORM_Failure::Other};
  }
  return {done, PLATFORM_Failure::None};
}

#endif  // HELIO_PLATFORM_TRANSFER_H_
