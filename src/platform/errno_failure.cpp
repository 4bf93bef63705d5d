// What an errno means for a transfer: the POSIX layer's and, through the
// names its host reports, the WebAssembly layer's.
#include "platform/transfer.h"

#include <cerrno>

PLATFORM_Failure PLATFORM_FailureOf(unsigned long error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file has reached its size limit: the rest is lost too
      return PLATFORM_Failure::DeviceFull;
    case EACCES:
    case EPERM:
      return PLATFORM_Failure::AccessDenied;
    default:
      return PLATFORM_Failure::Other;
  }
}
