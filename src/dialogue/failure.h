// Run-time failure reports: the one way a run ends other than the stop.
//
// A failure is raised where its condition is found; the report goes to
// standard error and the process ends with status 1 through the ordinary
// exit, which still runs the console's exit-time step.
#ifndef HELIO_DIALOGUE_FAILURE_H_
#define HELIO_DIALOGUE_FAILURE_H_

#include <string_view>

/// Decides the report's letter and the operation written after the number.
enum class FAILURE_Class { Read, Write, Math };

/// How an elementary function failed; the value is the report's number.
enum class FAILURE_MathKind {
  Domain = 6201,
  Singularity = 6202,
  Overflow = 6203,
  Underflow = 6204,
  TotalLoss = 6205,
  PartialLoss = 6206,
};

/// A floating-point exception of plain arithmetic; the value is the number.
enum class FAILURE_FloatKind {
  Invalid = 6101,
  DivideByZero = 6103,
  Overflow = 6104,
};

/// Writes the report of one failure to standard error and ends the process
/// with status 1. The channel name is used by the read and write classes.
[[noreturn]] void FAILURE_Report(FAILURE_Class failure_class, int number,
                                 std::string_view channel,
                                 std::string_view message);

/// Ends the run with the report of a failed console read.
[[noreturn]] void FAILURE_Read(int number);

/// Ends the run with the report of a failed hand-over to standard output.
[[noreturn]] void FAILURE_Write(int number);

/// Reports a failed elementary function. Underflow and partial loss of
/// precision return at once, and the function's result is used; every other
/// kind ends the run.
void FAILURE_Math(std::string_view function, FAILURE_MathKind kind);

/// Ends the run with the math report of a kind that always ends it: every
/// kind but underflow and partial loss of precision.
[[noreturn]] void FAILURE_MathFatal(std::string_view function,
                                    FAILURE_MathKind kind);

/// Ends the run with the report of a trapped floating-point exception.
[[noreturn]] void FAILURE_Float(FAILURE_FloatKind kind);

/// The message line of a console read or write failure number; empty for a
/// number the console never raises.
std::string_view FAILURE_Message(int number);

#endif  // HELIO_DIALOGUE_FAILURE_H_
