// Console records.
#include "dialogue/console.h"

#include <algorithm>
#include <cstring>

#include "dialogue/fixed_field.h"
#include "failure/failure.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::string_view stop_line = "Stop - Program terminated.\r\n";
constexpr char ctrl_z = 0x1A;

// The longest line advance: CR LF FF CR SP CR.
constexpr int advance_bytes = 6;

// The state behind one stream of records.
struct Channel {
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

// The console channel serves every read; the output channel is the same one
// when both standard streams are devices and a channel of its own otherwise.
Channel console;
Channel separate_output;
Channel* output = &console;
bool exit_step_done = false;

// Line advance selected by a carriage-control character.
std::string_view advance_for(char control, bool line_open) {
  switch (control) {
    case '0':
      return line_open ? "\r\n\r\n" : "\r\n";
    case '1':
      return "\r\n\f\r \r";
    case '+':
      return "\r";
    default:
      return line_open ? "\r\n" : "";
  }
}

// Writes bytes whose shortfall does not matter: line ends and the stop line.
void write_unchecked(std::string_view bytes) {
  PLATFORM_Write(PLATFORM_Stream::Output, bytes.data(), bytes.size());
}

// Builds one output record in the output channel's buffer and hands it over
// in pieces of a buffer each; the carriage control applies to the first.
class Record {
 public:
  Record() { output->position = 0; }

  void put(char c) {
    if (output->position == CONSOLE_RecordBytes) hand_over();
    output->buffer[output->position++] = c;
  }

  void put(std::string_view text) {
    for (char c : text) put(c);
  }

  void end() { hand_over(); }

 private:
  // The advance and the text go out in one write. Only the text's shortfall
  // counts: a full device or denied access ends the run, anything else (a
  // closed pipe, say) is ignored and the dialogue goes on.
  void hand_over() {
    Channel& channel = *output;
    const int text_start = first_ ? 1 : 0;
    // An empty record has no control character: it counts as a blank.
    const char control = channel.position > 0 ? channel.buffer[0] : ' ';
    const std::string_view advance =
        first_ ? advance_for(control, channel.line_open) : "";
    const std::size_t text_bytes =
        static_cast<std::size_t>(std::max(channel.position - text_start, 0));
    char bytes[advance_bytes + CONSOLE_RecordBytes];
    std::memcpy(bytes, advance.data(), advance.size());
    std::memcpy(bytes + advance.size(), channel.buffer + text_start,
                text_bytes);
    const std::size_t count = advance.size() + text_bytes;
    if (count > 0) {
      const PLATFORM_Transfer sent =
          PLATFORM_Write(PLATFORM_Stream::Output, bytes, count);
      if (text_bytes > 0 && sent.bytes < count) {
        if (sent.failure == PLATFORM_Failure::DeviceFull) {
          FAILURE_Write(FAILURE_Console::DeviceFull);
        }
        if (sent.failure == PLATFORM_Failure::AccessDenied) {
          FAILURE_Write(FAILURE_Console::AccessDenied);
        }
      }
    }
    if (first_) channel.line_open = true;
    first_ = false;
    channel.position = 0;
  }

  bool first_ = true;
};

void text_record(std::string_view text) {
  Record record;
  record.put(' ');
  record.put(text);
  record.end();
}

// Ends a console read: the console line is no longer open.
void end_read() { console.line_open = false; }

}  // namespace

void CONSOLE_Open() {
  console = Channel{};
  separate_output = Channel{};
  console.device = PLATFORM_IsDevice(PLATFORM_Stream::Input);
  const bool shared =
      console.device && PLATFORM_IsDevice(PLATFORM_Stream::Output);
  output = shared ? &console : &separate_output;
  exit_step_done = false;
  PLATFORM_AtExit(CONSOLE_AtExit);
}

void CONSOLE_Text(std::string_view text) {
  if (text.size() < CONSOLE_TextPiece) {
    text_record(text);
    return;
  }
  while (text.size() >= CONSOLE_TextPiece) {
    text_record(std::string_view(text.data(), CONSOLE_TextPiece));
    text.remove_prefix(CONSOLE_TextPiece);
  }
  text_record(text);  // empty after a multiple of 79: an empty line
}

void CONSOLE_Fixed(std::span<const float> values, int width, int decimals) {
  width = std::clamp(width, 0, CONSOLE_RecordBytes);
  char field[CONSOLE_RecordBytes];
  Record record;
  for (float value : values) {
    const std::span<char> shown(field, static_cast<std::size_t>(width));
    FIXED_Field(value, decimals, shown);
    record.put(std::string_view(field, shown.size()));
  }
  record.end();
}

void CONSOLE_ReadBegins() {
  if (!console.line_open) return;
  write_unchecked(line_end);
  // With a shared channel the buffer holds the last output record.
  console.position = 0;
  console.fill = 0;
}

char CONSOLE_TakeByte() {
  Channel& channel = console;
  if (channel.position < channel.fill) {
    return channel.buffer[channel.position++];
  }
  const PLATFORM_Transfer got =
      PLATFORM_Read(channel.buffer, CONSOLE_RecordBytes);
  channel.position = 0;
  channel.fill = 0;
  if (got.failure != PLATFORM_Failure::None) {
    FAILURE_Read(FAILURE_Console::Unreadable);
  }
  const int arrived = static_cast<int>(got.bytes);
  if (arrived == 0) {
    // A full piece without its LF was the last line: end it first.
    if (!channel.piece_unended) FAILURE_Read(FAILURE_Console::EndOfInput);
    channel.piece_unended = false;
    channel.buffer[0] = '\n';
    channel.fill = 1;
    channel.position = 1;
    return '\n';
  }
  channel.fill = arrived;
  channel.piece_unended = false;
  if (channel.buffer[arrived - 1] != '\n') {
    if (arrived < CONSOLE_RecordBytes) {
      channel.buffer[channel.fill++] = '\n';  // a last line gets its end
    } else if (channel.device) {
      FAILURE_Read(FAILURE_Console::LineTooLong);  // typed past the buffer
    } else {
      channel.piece_unended = true;  // the line goes on in the next piece
    }
  }
  // Ctrl-Z as the third byte from the end of what a typed request brought
  // ends input: on a console whose lines end in CR LF, that is the line's
  // last typed character. In redirected input Ctrl-Z is an ordinary byte.
  if (channel.device && arrived > 2 && channel.buffer[arrived - 3] == ctrl_z) {
    FAILURE_Read(FAILURE_Console::EndOfInput);
  }
  channel.position = 1;
  return channel.buffer[0];
}

void CONSOLE_StepBack() { --console.position; }

void CONSOLE_EndRecord() {
  // A console read request brings one typed line, so the rest of the buffer
  // is dropped; other input is dropped up to and including the next LF.
  if (console.device) {
    if (console.position == 0) CONSOLE_TakeByte();
    console.position = 0;
    console.fill = 0;
  } else {
    while (CONSOLE_TakeByte() != '\n') {
    }
  }
  end_read();
}

void CONSOLE_Stop() {
  // The line end in front of the stop line and the line go out together.
  char bytes[line_end.size() + stop_line.size()];
  std::size_t count = 0;
  if (output->line_open) {
    std::memcpy(bytes, line_end.data(), line_end.size());
    count = line_end.size();
  }
  std::memcpy(bytes + count, stop_line.data(), stop_line.size());
  write_unchecked(std::string_view(bytes, count + stop_line.size()));
  PLATFORM_Exit(0);
}

void CONSOLE_AtExit() {
  if (exit_step_done) return;
  exit_step_done = true;
  if (output->line_open) write_unchecked(line_end);
}
