// Free-form number input: one answer from standard input.
#ifndef HELIO_DIALOGUE_NUMBER_INPUT_H_
#define HELIO_DIALOGUE_NUMBER_INPUT_H_

/// Characters one value may hold.
constexpr int CONSOLE_ValueChars = 260;

/// Reads the first value of the next input record into target, rounded to
/// float; a null value (an empty line passes over, but a lone comma or slash,
/// "()" or "''" is null) leaves target as it was. The rest of the record is
/// discarded. An answer that is not a number, end of input and the other
/// read failures end the run with a report.
void CONSOLE_ReadNumber(float& target);

#endif  // HELIO_DIALOGUE_NUMBER_INPUT_H_
