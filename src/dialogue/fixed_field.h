// Fixed-point fields: a float as the result record shows it.
#ifndef HELIO_DIALOGUE_FIXED_FIELD_H_
#define HELIO_DIALOGUE_FIXED_FIELD_H_

#include <span>

/// Writes the value into field as a fixed-point field exactly field.size()
/// characters wide (the width) with the given decimals: rounded halves away
/// from zero, at most 7 significant digits, no 0 before the point, asterisks
/// when it does not fit, point-filled text when the value is not finite.
/// Decimals below 0 count as 0; an empty field stays empty.
void FIXED_Field(float value, int decimals, std::span<char> field);

#endif  // HELIO_DIALOGUE_FIXED_FIELD_H_
