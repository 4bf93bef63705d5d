// Tests of the WebAssembly platform layer against a scripted host in place
// of Module.helioHost: what the layer asks of the host and what it makes of
// the answers. The node host itself, on real descriptors, is tested end to
// end with the program.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// clang-format off
// Replaces the host for one test; the answers are queued in Module.script,
// one per request, and what the layer asked and wrote is kept there.
EM_JS(void, ScriptHost, (), {
  Module.saved = Module.saved || Module.helioHost;
  Module.script = {reads: [], writes: [], asked: [], written: [], discards: 0, devices: [1, 0, 1]};
  const script = Module.script;
  Module.helioHost = {
    isDevice: (stream) => script.devices[stream] === 1,
    read: (capacity) => {
      script.asked.push(capacity);
      const next = script.reads.shift() || {text: "", error: "", later: 0};
      const answer = {bytes: new TextEncoder().encode(next.text), error: next.error};
      return next.later > 0
          ? new Promise((resolve) => setTimeout(() => resolve(answer), next.later))
          : answer;
    },
    write: (stream, bytes) => {
      const next = script.writes.shift() || {takes: bytes.length, error: ""};
      if (next.error) return {count: 0, error: next.error};
      const count = Math.min(next.takes, bytes.length);
      script.written.push(stream + ":" + String.fromCharCode.apply(null, bytes.subarray(0, count)));
      return {count: count, error: ""};
    },
    discardTyped: () => { script.discards += 1; },
  };
});

EM_JS(void, RestoreHost, (), { Module.helioHost = Module.saved; });

EM_JS(void, SetDevices, (int input, int output, int error), {
  Module.script.devices = [input, output, error];
});

// A read answered at once, or after `later` milliseconds.
EM_JS(void, QueueRead, (const char* text, const char* error, int later), {
  Module.script.reads.push({text: UTF8ToString(text), error: UTF8ToString(error), later: later});
});

EM_JS(void, QueueWrite, (int takes, const char* error), {
  Module.script.writes.push({takes: takes, error: UTF8ToString(error)});
});

// What was written, as Latin-1 bytes joined by |; its length first.
EM_JS(int, WrittenLength, (), { return Module.script.written.join("|").length; });
EM_JS(void, WrittenInto, (char* out), {
  const text = Module.script.written.join("|");
  for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i);
});

EM_JS(int, Asked, (int request), { return Module.script.asked[request]; });
EM_JS(int, Discards, (), { return Module.script.discards; });
// clang-format on

std::string Written() {
  std::string text(static_cast<std::size_t>(WrittenLength()), '\0');
  WrittenInto(text.data());
  return text;
}

class PlatformWasm : public ::testing::Test {
 protected:
  void SetUp() override { ScriptHost(); }
  void TearDown() override { RestoreHost(); }
};

TEST_F(PlatformWasm, DeviceTestAsksTheHostForEachStreamApart) {
  struct Case {
    int input, output, error;
  };
  const Case cases[] = {
      {1, 1, 1}, {0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input << c.output << c.error);
    SetDevices(c.input, c.output, c.error);
    EXPECT_EQ(PLATFORM_IsDevice(PLATFORM_Stream::Input), c.input == 1);
    EXPECT_EQ(PLATFORM_IsDevice(PLATFORM_Stream::Output), c.output == 1);
    EXPECT_EQ(PLATFORM_IsDevice(PLATFORM_Stream::Error), c.error == 1);
  }
}

TEST_F(PlatformWasm, ReadsWhatTheHostGivesAtOnceOrLater) {
  QueueRead("52\r\n", "", 0);
  QueueRead("21\r\n", "", 1);  // a promise: the program waits on it
  QueueRead("", "", 0);          // end of input
  char buffer[8] = {};
  PLATFORM_Transfer got = PLATFORM_Read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, got.bytes), "52\r\n");
  EXPECT_EQ(got.failure, PLATFORM_Failure::None);
  got = PLATFORM_Read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, got.bytes), "21\r\n");
  got = PLATFORM_Read(buffer, sizeof buffer);
  EXPECT_EQ(got.bytes, 0u);
  EXPECT_EQ(got.failure, PLATFORM_Failure::None);
  EXPECT_EQ(Asked(0), 8);
}

// A host that answers with more than it was asked for is cut to the
// request, at once or later: the bytes beyond the buffer stay as they were.
TEST_F(PlatformWasm, ReadsNoMoreThanAskedWhateverTheHostAnswers) {
  for (int later : {0, 1}) {
    SCOPED_TRACE(later);
    QueueRead("abcdefgh", "", later);
    QueueRead("xy", "", later);  // fewer than asked
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    PLATFORM_Transfer got = PLATFORM_Read(buffer, 3);
    EXPECT_EQ(got.bytes, 3u);
    EXPECT_EQ(std::string(buffer, sizeof buffer), "abc#####");
    got = PLATFORM_Read(buffer, 5);
    EXPECT_EQ(got.bytes, 2u);
    EXPECT_EQ(std::string(buffer, sizeof buffer), "xyc#####");
    EXPECT_EQ(Asked(2 * later), 3);
    EXPECT_EQ(Asked(2 * later + 1), 5);
  }
}

// A read that must wait waits as long as the host takes, however long: it
// returns only with the host's answer.
TEST_F(PlatformWasm, ReadWaitsForTheHostsAnswer) {
  QueueRead("7\r\n", "", 40);
  char buffer[8] = {};
  const double began = emscripten_get_now();
  const PLATFORM_Transfer got = PLATFORM_Read(buffer, sizeof buffer);
  EXPECT_GE(emscripten_get_now() - began, 35.0);
  EXPECT_EQ(std::string(buffer, got.bytes), "7\r\n");
}

TEST_F(PlatformWasm, RefusalsMeanWhatTheyMeanOnPosix) {
  struct Case {
    const char* error;
    PLATFORM_Failure failure;
  };
  const Case cases[] = {
      {"ENOSPC", PLATFORM_Failure::DeviceFull},  {"EDQUOT", PLATFORM_Failure::DeviceFull},
      {"EFBIG", PLATFORM_Failure::DeviceFull},   {"EACCES", PLATFORM_Failure::AccessDenied},
      {"EPERM", PLATFORM_Failure::AccessDenied}, {"EIO", PLATFORM_Failure::Other},
      {"EBADF", PLATFORM_Failure::Other},        {"EPIPE", PLATFORM_Failure::Other},
      {"ESOMETHINGNEW", PLATFORM_Failure::Other},
  };
  char buffer[4] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    QueueRead("", c.error, 0);
    const PLATFORM_Transfer read = PLATFORM_Read(buffer, sizeof buffer);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_EQ(read.failure, c.failure) << "read";
    QueueWrite(2, "");
    QueueWrite(0, c.error);
    const PLATFORM_Transfer written = PLATFORM_Write(PLATFORM_Stream::Output, "abcd", 4);
    EXPECT_EQ(written.bytes, 2u) << "the bytes moved before the refusal";
    EXPECT_EQ(written.failure, c.failure) << "write";
  }
}

TEST_F(PlatformWasm, WritesEveryByteUntranslatedThroughShortCounts) {
  QueueWrite(3, "");
  QueueWrite(1, "");
  const std::string bytes("ab\0\xff\r\nz", 7);
  const PLATFORM_Transfer sent = PLATFORM_Write(PLATFORM_Stream::Error, bytes.data(), bytes.size());
  EXPECT_EQ(sent.bytes, 7u);
  EXPECT_EQ(sent.failure, PLATFORM_Failure::None);
  EXPECT_EQ(Written(), std::string("2:ab\0|2:\xff|2:\r\nz", 15));
}

TEST_F(PlatformWasm, WriteTheHostTakesNothingOfEndsWithWhatWentOut) {
  QueueWrite(2, "");
  QueueWrite(0, "");  // takes nothing and says nothing
  const PLATFORM_Transfer sent = PLATFORM_Write(PLATFORM_Stream::Output, "abcd", 4);
  EXPECT_EQ(sent.bytes, 2u);
  EXPECT_EQ(sent.failure, PLATFORM_Failure::Other);
  EXPECT_EQ(Written(), "1:ab|1:");
}

TEST_F(PlatformWasm, DiscardingTypedInputIsTheHostsBusiness) {
  PLATFORM_DiscardTypedInput();
  EXPECT_EQ(Discards(), 1);
}

}  // namespace

// The tests' own main. A read that waits puts main's stack aside, and the
// status main returns after it would be lost on its way to node: exit()
// hands it over.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::exit(RUN_ALL_TESTS());
}
