// Run-time failure reports: the one way a run ends other than the stop.
//
// A failure is raised where its condition is found; the report goes to
// standard error and the process ends with status 1 through the ordinary
// exit, which still runs the console's exit-time step.
#ifndef HELIO_FAILURE_FAILURE_H_
#define HELIO_FAILURE_FAILURE_H_

#include <string_view>

/// A failed console read or write; the value is the report's number.
enum class FAILURE_Console {
#define FAILURE_CONSOLE(name, number, message, manual, polish) name = number,
#include "failure/console_failures.inc"
#undef FAILURE_CONSOLE
};

/// How an elementary function failed; the value is the report's number.
enum class FAILURE_MathKind {
  // Kept for an arcsine argument past 1: the computation clamps every one
  // it takes today, so nothing raises it.
  Domain = 6201,
  TotalLoss = 6205,
};

/// A floating-point exception of plain arithmetic; the value is the number.
enum class FAILURE_FloatKind {
  // Kept for a not-a-number reaching a float store, which the computation's
  // inputs cannot produce today.
  Invalid = 6101,
  Overflow = 6104,
};

/// Ends the run with the report of a failed console read.
[[noreturn]] void FAILURE_Read(FAILURE_Console failure);

/// Ends the run with the report of a failed hand-over to standard output.
[[noreturn]] void FAILURE_Write(FAILURE_Console failure);

/// Ends the run with the report of a failed elementary function, such as
/// "cos: TLOSS error".
[[noreturn]] void FAILURE_Math(std::string_view function,
                               FAILURE_MathKind kind);

/// Ends the run with the report of a trapped floating-point exception.
[[noreturn]] void FAILURE_Float(FAILURE_FloatKind kind);

#endif  // HELIO_FAILURE_FAILURE_H_
