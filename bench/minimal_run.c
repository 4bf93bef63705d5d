/* The least a dialogue run can cost: one read of the answers and the
   dialogue's bytes in the same number of write calls (built linked
   statically, and dynamically with the C library alone). */
#include <string.h>
#include <unistd.h>

#include "expected_dialogue_text.h"

#define COUNT(array) (sizeof array / sizeof array[0])

/* Writes a line end and the text in one call; the first record of a run
   has no line end in front of it. */
static int record(const char* text, int first) {
  char bytes[2 + 132];
  size_t length = strlen(text);
  size_t start = first ? 2 : 0;
  bytes[0] = '\r';
  bytes[1] = '\n';
  memcpy(bytes + 2, text, length);
  return write(1, bytes + start, 2 + length - start) < 0 ? -1 : 0;
}

int main(void) {
  static const char* const tail[] = {
      " 57.2 216.4",
      "Stop - Program terminated.\r\n",
  };
  char input[132];
  unsigned i;
  if (read(0, input, sizeof input) < 0) return 1;
  for (i = 0; i < COUNT(EXPECTED_BANNER); ++i) {
    if (record(EXPECTED_BANNER[i], i == 0) < 0) return 1;
  }
  for (i = 0; i < COUNT(EXPECTED_QUESTIONS); ++i) {
    if (record(EXPECTED_QUESTIONS[i], 0) < 0) return 1;
  }
  for (i = 0; i < COUNT(EXPECTED_HEADING); ++i) {
    if (record(EXPECTED_HEADING[i], 0) < 0) return 1;
  }
  for (i = 0; i < COUNT(tail); ++i) {
    if (record(tail[i], 0) < 0) return 1;
  }
  if (write(1, "\r\n", 2) < 0) return 1;
  return 0;
}
