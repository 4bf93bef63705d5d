// A scripted stand-in for the platform layer.
#include "fakes/platform-fake.h"

#include <algorithm>

namespace {

FAKE_Platform state;
std::string stream_input;  // what FAKE_Stream still has to hand out
bool streaming = false;

}  // namespace

FAKE_Platform& FAKE() { return state; }

void FAKE_Reset(bool devices) {
  state = FAKE_Platform{};
  state.input_device = devices;
  state.output_device = devices;
  stream_input.clear();
  streaming = false;
}

void FAKE_Stream(const std::string& bytes) {
  stream_input = bytes;
  streaming = true;
}

void FAKE_Lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) state.reads.push_back({line});
}

int FAKE_Run(const std::function<void()>& routine) {
  try {
    routine();
  } catch (const FAKE_Exit& exit) {
    return exit.status;
  }
  return -1;
}

void PLATFORM_Start() {}

bool PLATFORM_IsDevice(PLATFORM_Stream stream) {
  switch (stream) {
    case PLATFORM_Stream::Input:
      return state.input_device;
    case PLATFORM_Stream::Output:
      return state.output_device;
    case PLATFORM_Stream::Error:
      break;
  }
  return false;
}

PLATFORM_Transfer PLATFORM_Read(char* buffer, std::size_t capacity) {
  ++state.read_requests;
  if (streaming) {
    const std::size_t count = std::min(capacity, stream_input.size());
    std::copy_n(stream_input.begin(), count, buffer);
    stream_input.erase(0, count);
    return {count, PLATFORM_Failure::None};
  }
  if (state.reads.empty()) return {0, PLATFORM_Failure::None};
  FAKE_Read& next = state.reads.front();
  if (next.fails) {
    state.reads.pop_front();
    return {0, PLATFORM_Failure::Other};
  }
  // A request smaller than the scripted bytes leaves the rest for the next.
  const std::size_t count = std::min(capacity, next.bytes.size());
  std::copy_n(next.bytes.begin(), count, buffer);
  next.bytes.erase(0, count);
  if (next.bytes.empty()) state.reads.pop_front();
  return {count, PLATFORM_Failure::None};
}

PLATFORM_Transfer PLATFORM_Write(PLATFORM_Stream stream, const char* bytes,
                                 std::size_t count) {
  if (stream == PLATFORM_Stream::Error) {
    state.error.append(bytes, count);
    return {count, PLATFORM_Failure::None};
  }
  const std::size_t room = state.output_capacity -
                           std::min(state.output_capacity, state.output.size());
  const std::size_t taken = std::min(room, count);
  state.output.append(bytes, taken);
  state.output_writes.emplace_back(bytes, count);
  if (taken < count) return {taken, state.output_failure};
  return {count, PLATFORM_Failure::None};
}

void PLATFORM_DiscardTypedInput() { ++state.typed_input_discarded; }

void PLATFORM_AtExit(void (*step)()) { state.exit_step = step; }

void PLATFORM_Exit(int status) {
  if (state.exit_step != nullptr && !state.exit_step_run) {
    state.exit_step_run = true;
    state.exit_step();
  }
  throw FAKE_Exit{status};
}
