// The bytes a dialogue writes, for the tests that run one in-process.
#ifndef HELIO_TESTS_EXPECTED_DIALOGUE_H_
#define HELIO_TESTS_EXPECTED_DIALOGUE_H_

#include <iterator>
#include <string>
#include <vector>

#include "expected_dialogue_text.h"

/// The seven banner lines, 50 characters each.
inline const std::vector<std::string>& EXPECTED_Banner() {
  static const std::vector<std::string> banner(std::begin(EXPECTED_BANNER),
                                               std::end(EXPECTED_BANNER));
  return banner;
}

/// The eight questions, in their order.
inline const std::vector<std::string>& EXPECTED_Questions() {
  static const std::vector<std::string> questions(
      std::begin(EXPECTED_QUESTIONS), std::end(EXPECTED_QUESTIONS));
  return questions;
}

/// The output up to and including the line end after the count-th question.
inline std::string EXPECTED_Asked(int count) {
  std::string bytes;
  for (const std::string& line : EXPECTED_Banner()) bytes += line + "\r\n";
  for (int i = 0; i < count; ++i) {
    bytes += EXPECTED_Questions()[static_cast<std::size_t>(i)] + "\r\n";
  }
  return bytes;
}

/// The output of the result block's three texts, after the eighth answer.
inline std::string EXPECTED_ResultHeading() {
  std::string bytes;
  for (const char* line : EXPECTED_HEADING) bytes += std::string(line) + "\r\n";
  return bytes;
}

/// The end of a finished run, after its result line.
inline const std::string EXPECTED_Stop =
    "\r\nStop - Program terminated.\r\n\r\n";

/// Every byte of a run that reaches the result line shown.
inline std::string EXPECTED_Finished(const std::string& shown) {
  return EXPECTED_Asked(8) + EXPECTED_ResultHeading() + shown + EXPECTED_Stop;
}

#endif  // HELIO_TESTS_EXPECTED_DIALOGUE_H_
