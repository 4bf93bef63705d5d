// Console records: every byte the dialogue writes to standard output, and
// the bytes of standard input as the console channel hands them out.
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
/// Widths beyond CONSOLE_RecordBytes are cut to it; no values make one
/// empty record, as an empty text does.
void CONSOLE_Fixed(std::span<const float> values, int width, int decimals);

/// Starts a console read: an open console line is ended with CR LF, and the
/// buffer, which then holds the last output record, is emptied.
void CONSOLE_ReadBegins();

/// Takes the next byte of standard input, issuing a read request of
/// CONSOLE_RecordBytes when the buffer is used up. End of input, a refused
/// request and a typed line longer than the buffer end the run.
char CONSOLE_TakeByte();

/// Steps back over the byte just taken, so that it is taken again.
void CONSOLE_StepBack();

/// Finishes the current input record (a typed line is dropped whole, other
/// input up to and including its next LF) and ends the console read; a
/// typed line not yet read is read first, and dropped.
void CONSOLE_EndRecord();

/// Ends the open line, writes "Stop - Program terminated." and ends the
/// process with status 0.
[[noreturn]] void CONSOLE_Stop();

/// The exit-time step: once per process, ends the output line if it is open.
void CONSOLE_AtExit();

#endif  // HELIO_DIALOGUE_CONSOLE_H_
