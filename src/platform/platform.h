// Platform layer: the few operating-system services the console stands on.
//
// Each call reports what the system said and decides nothing; what a short
// write or a failed read means is the console's business.
#ifndef HELIO_PLATFORM_PLATFORM_H_
#define HELIO_PLATFORM_PLATFORM_H_

#include <cstddef>

enum class PLATFORM_Stream { Input, Output, Error };

/// What the system said of a transfer that stopped short.
enum class PLATFORM_Failure {
  None,          // every byte moved (a read: what arrived, 0 at end of file)
  DeviceFull,    // no space left on the device or over quota
  AccessDenied,  // access denied, or the region is locked
  Other,         // any other refusal: a closed pipe, a bad handle, ...
};

struct PLATFORM_Transfer {
  std::size_t bytes;         // bytes moved before the transfer ended
  PLATFORM_Failure failure;  // None when the transfer did all it could
};

/// Prepares the process once: a write to a closed pipe becomes a failed
/// write instead of a signal, and arithmetic rounds to nearest.
void PLATFORM_Start();

/// Tells whether a standard stream is a character device (an interactive
/// console); a closed stream, or one whose type cannot be told, counts as one.
bool PLATFORM_IsDevice(PLATFORM_Stream stream);

/// Issues one read request of up to capacity bytes on standard input.
/// End of file gives 0 bytes and None; a refused request gives Other.
PLATFORM_Transfer PLATFORM_Read(char* buffer, std::size_t capacity);

/// Writes the bytes to a standard stream, unbuffered and untranslated, in one
/// request where the system takes them whole; retries interrupted and short
/// writes until every byte is out or the system refuses.
PLATFORM_Transfer PLATFORM_Write(PLATFORM_Stream stream, const char* bytes,
                                 std::size_t count);

/// Discards what has been typed at a terminal or console and not yet read,
/// so that none of it reaches the program that reads the terminal next;
/// does nothing when standard input is redirected.
void PLATFORM_DiscardTypedInput();

/// Registers the step that the ordinary process exit runs.
void PLATFORM_AtExit(void (*step)());

/// Ends the process through the ordinary exit, running the registered step.
[[noreturn]] void PLATFORM_Exit(int status);

#endif  // HELIO_PLATFORM_PLATFORM_H_
