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
#define FAILURE_CONSOLE(name, number, message, manual, polish, ...) name = number,
#include "failure/console_failures.inc"
#undef FAILURE_CONSOLE
};

/// How an elementary function failed; the value is the report's number.
/// Domain guards the arcsine against an argument beyond [-1, 1], TotalLoss
/// a sine or cosine against an argument of 2^63 or more.
enum class FAILURE_MathKind {
#define FAILURE_FUNCTION(name, number, word, shown, manual, polish) name = number,
#define FAILURE_FLOAT(name, number, message, shown, manual, polish)
#include "failure/math_failures.inc"
#undef FAILURE_FLOAT
#undef FAILURE_FUNCTION
};

/// A floating-point exception of plain arithmetic; the value is the number.
/// Invalid guards a float store against a value that is not a number,
/// Overflow against one beyond the float range.
enum class FAILURE_FloatKind {
#define FAILURE_FUNCTION(name, number, word, shown, manual, polish)
#define FAILURE_FLOAT(name, number, message, shown, manual, polish) name = number,
#include "failure/math_failures.inc"
#undef FAILURE_FLOAT
#undef FAILURE_FUNCTION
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
