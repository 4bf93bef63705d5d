// Platform layer for WebAssembly. The standard streams, the device test and
// the discarding of typed input belong to the JavaScript host that runs the
// program, Module.helioHost: under node the process's own descriptors
// (host-node.js), in a browser the page's terminal. The host answers
//   isDevice(stream)  whether the stream is a terminal, as isatty would;
//   read(capacity)    {bytes, error}, or a promise of it when it must wait:
//                     at most capacity bytes, none at end of input;
//   write(stream, bytes)  {count, error}: how many it took;
//   discardTyped()    drops what was typed and not yet read;
// where error is '' or the POSIX name of what refused the transfer. A read
// that must wait waits on the host with Asyncify: the program's stack is put
// aside while the host waits for bytes, so that a page stays live meanwhile.
#include "platform/platform.h"
#include "platform/transfer.h"

#include <emscripten.h>

#include <cerrno>
#include <cfenv>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int error_name_size = 32;

// clang-format off
EM_JS(int, host_is_device, (int stream), {
  return Module.helioHost.isDevice(stream) ? 1 : 0;
});

// A read the host answers at once goes straight through; one it answers
// with a promise returns -1, and host_wait waits for it with Asyncify, so
// that the next host_read takes the answer. Only a read that must wait
// puts the program's stack aside.
EM_JS(int, host_read, (char* buffer, int capacity, char* error, int error_size), {
  let got = Module.helioReady;
  Module.helioReady = null;
  if (!got) got = Module.helioHost.read(capacity);
  if (typeof got.then === "function") {
    Module.helioWaiting = got;
    return -1;
  }
  if (got.error) {
    stringToUTF8(got.error, error, error_size);
    return 0;
  }
  const count = Math.min(got.bytes.length, capacity);
  HEAPU8.set(got.bytes.subarray(0, count), buffer);
  return count;
});

EM_ASYNC_JS(void, host_wait, (), {
  Module.helioReady = await Module.helioWaiting;
  Module.helioWaiting = null;
});

EM_JS(int, host_write, (int stream, const char* bytes, int count, char* error, int error_size), {
  const put = Module.helioHost.write(stream, HEAPU8.slice(bytes, bytes + count));
  if (put.error) {
    stringToUTF8(put.error, error, error_size);
    return 0;
  }
  return put.count;
});

EM_JS(void, host_discard_typed, (), {
  Module.helioHost.discardTyped();
});
// clang-format on

int stream_number(PLATFORM_Stream stream) {
  switch (stream) {
    case PLATFORM_Stream::Input:
      return 0;
    case PLATFORM_Stream::Output:
      return 1;
    case PLATFORM_Stream::Error:
      break;
  }
  return 2;
}

// The errno of a refusal's POSIX name; names the meaning does not depend on
// count as an I/O error.
unsigned long errno_of(const char* name) {
  struct Named {
    const char* name;
    int code;
  };
  static constexpr Named named[] = {
      {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG},
      {"EACCES", EACCES}, {"EPERM", EPERM},
  };
  for (const Named& entry : named) {
    if (std::strcmp(entry.name, name) == 0) return static_cast<unsigned long>(entry.code);
  }
  return EIO;
}

// Requests are at most 2^30 bytes, which every int and JavaScript number
// holds; the write loop goes on with the rest.
constexpr std::size_t largest_request = std::size_t{1} << 30;

int request_size(std::size_t count) {
  return static_cast<int>(count < largest_request ? count : largest_request);
}

}  // namespace

void PLATFORM_Start() { std::fesetround(FE_TONEAREST); }

bool PLATFORM_IsDevice(PLATFORM_Stream stream) {
  return host_is_device(stream_number(stream)) != 0;
}

PLATFORM_Transfer PLATFORM_Read(char* buffer, std::size_t capacity) {
  char error[error_name_size] = {};
  int got = host_read(buffer, request_size(capacity), error, error_name_size);
  if (got < 0) {
    host_wait();
    got = host_read(buffer, request_size(capacity), error, error_name_size);
  }
  if (error[0] != '\0') return {0, PLATFORM_FailureOf(errno_of(error))};
  return {static_cast<std::size_t>(got), PLATFORM_Failure::None};
}

PLATFORM_Transfer PLATFORM_Write(PLATFORM_Stream stream, const char* bytes,
                                 std::size_t count) {
  const int to = stream_number(stream);
  return PLATFORM_WriteAll(bytes, count, [to](const char* from, std::size_t left) {
    char error[error_name_size] = {};
    const int put = host_write(to, from, request_size(left), error, error_name_size);
    if (error[0] != '\0') {
      return PLATFORM_Transfer{0, PLATFORM_FailureOf(errno_of(error))};
    }
    return PLATFORM_Transfer{static_cast<std::size_t>(put), PLATFORM_Failure::None};
  });
}

void PLATFORM_DiscardTypedInput() { host_discard_typed(); }

void PLATFORM_AtExit(void (*step)()) { std::atexit(step); }

void PLATFORM_Exit(int status) { std::exit(status); }
