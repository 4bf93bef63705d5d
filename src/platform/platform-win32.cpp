// Platform layer for Win32.
//
// Every transfer is a raw ReadFile or WriteFile on a standard handle: no C
// runtime stream, so no text mode turns LF into CR LF or stops at Ctrl-Z.
#include "platform/platform.h"
#include "platform/transfer.h"

#include <windows.h>

#include <algorithm>
#include <cfenv>
#include <cstdlib>

namespace {

HANDLE handle_of(PLATFORM_Stream stream) {
  switch (stream) {
    case PLATFORM_Stream::Input:
      return GetStdHandle(STD_INPUT_HANDLE);
    case PLATFORM_Stream::Output:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case PLATFORM_Stream::Error:
      break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

// The most one WriteFile or ReadFile call is asked to move.
constexpr std::size_t largest_request = 1u << 30;

}  // namespace

PLATFORM_Failure PLATFORM_FailureOf(unsigned long error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return PLATFORM_Failure::DeviceFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
      return PLATFORM_Failure::AccessDenied;
    default:  // a closed pipe (ERROR_NO_DATA, ...), a bad handle, the rest
      return PLATFORM_Failure::Other;
  }
}

void PLATFORM_Start() {
  // Console interrupts keep the system's default: no control handler.
  std::fesetround(FE_TONEAREST);
}

bool PLATFORM_IsDevice(PLATFORM_Stream stream) {
  const HANDLE handle = handle_of(stream);
  // A missing or invalid handle counts as a console.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_CHAR) return true;  // a console, or the NUL device
  // So does a handle whose type the system cannot tell.
  return type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

PLATFORM_Transfer PLATFORM_Read(char* buffer, std::size_t capacity) {
  DWORD got = 0;
  const DWORD asked = static_cast<DWORD>(std::min(capacity, largest_request));
  if (ReadFile(handle_of(PLATFORM_Stream::Input), buffer, asked, &got,
               nullptr)) {
    return {got, PLATFORM_Failure::None};
  }
  const DWORD error = GetLastError();
  // The writing end of a pipe has closed: that is end of input.
  if (error == ERROR_BROKEN_PIPE) return {0, PLATFORM_Failure::None};
  return {0, PLATFORM_FailureOf(error)};
}

PLATFORM_Transfer PLATFORM_Write(PLATFORM_Stream stream, const char* bytes,
                                 std::size_t count) {
  const HANDLE handle = handle_of(stream);
  return PLATFORM_WriteAll(bytes, count, [handle](const char* from, std::size_t left) {
    DWORD put = 0;
    const DWORD asked = static_cast<DWORD>(std::min(left, largest_request));
    if (!WriteFile(handle, from, asked, &put, nullptr)) {
      return PLATFORM_Transfer{0, PLATFORM_FailureOf(GetLastError())};
    }
    return PLATFORM_Transfer{put, PLATFORM_Failure::None};
  });
}

void PLATFORM_DiscardTypedInput() {
  const HANDLE input = handle_of(PLATFORM_Stream::Input);
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) FlushConsoleInputBuffer(input);  // a console
}

void PLATFORM_AtExit(void (*step)()) { std::atexit(step); }

void PLATFORM_Exit(int status) { std::exit(status); }
