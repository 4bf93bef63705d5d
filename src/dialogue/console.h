// Console records: every byte the dialogue writes to standard output.
//
// An output record is a carriage-control character and a text. The control
// character is not shown: it selects the line advance, which is written in
// front of the text, so a record leaves the cursor at the end of its own text
// and its line is ended by whatever comes next.
#ifndef HELIO_DIALOGUE_CONSOLE_H_
#define HELIO_DIALOGUE_CONSOLE_H_

#include <span>
#include <string_view>

/// Size of a channel's record buffer, and of one read request.
constexpr int CONSOLE_RecordBytes = 132;

/// Characters of text in one free-form record when a text has to be cut.
constexpr int CONSOLE_TextPiece = 79;

/// Sets up the console for a run: tests once whether standard input and
/// standard output are both devices (then one channel serves reads and
/// writes, otherwise output gets a channel of its own), clears every line
/// state and registers CONSOLE_AtExit as the exit-time step.
void CONSOLE_Open();

/// Writes the text as free-form output records: whole up to 78 characters,
/// otherwise cut after every 79, with an empty record after a multiple of 79.
void CONSOLE_Text(std::string_view text);

/// Writes one output record made of one fixed-point field per value; the
/// first character of the first field is the record's carriage control.
/// Widths beyond CONSOLE_RecordBytes are cut to it.
void CONSOLE_Fixed(std::span<const float> values, int width, int decimals);

/// Writes the value into field as a fixed-point field exactly field.size()
/// characters wide (the width) with the given decimals: rounded halves away
/// from zero, at most 7 significant digits, no 0 before the point, asterisks
/// when it does not fit, point-filled text when the value is not finite.
void FIXED_Field(float value, int decimals, std::span<char> field);

/// Starts a console read: an open console line is ended with CR LF.
void CONSOLE_ReadBegins();

/// Ends a console read: the console line is no longer open.
void CONSOLE_ReadEnds();

/// Ends the open line, writes "Stop - Program terminated." and ends the
/// process with status 0.
[[noreturn]] void CONSOLE_Stop();

/// The exit-time step: once per process, ends the output line if it is open.
void CONSOLE_AtExit();

// Private part: the channel is here because number input reads through it.

/// The state behind one stream of records.
struct CONSOLE_Channel {
  char buffer[CONSOLE_RecordBytes];
  int position;  // next byte to take or to fill
  int fill;      // bytes of input the buffer holds
  // Set from the moment a record is written through this channel until a
  // console read ends; no CR LF the console writes clears it.
  bool line_open;
  bool device;  // standard input is a character device
  // The last read request filled the whole buffer with no LF at its end, so
  // end of input right after it still ends that line.
  bool piece_unended;
};

/// The console channel, which serves every console read.
CONSOLE_Channel& CONSOLE_Console();

#endif  // HELIO_DIALOGUE_CONSOLE_H_
