// Tests of the write loop the platform layers share, against a stand-in for
// the system's write call.
#include "platform/transfer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// One scripted answer of the stand-in: the most it takes, or a refusal.
struct Step {
  std::size_t takes;
  // The default lets a script entry such as {3} mean a plain short write; even {0} reports no
  // failure of its own.
  PLATFORM_Failure failure = PLATFORM_Failure::None;
};

TEST(PlatformWriteAll, WritesOnUntilEveryByteIsOutOrTheStreamStops) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::size_t bytes;  // of "abcdefgh"
    PLATFORM_Failure failure;
    // Each request should offer all that is left: after takes of 3 and 1 out of 8, the requests
    // are 8, 5 and 4.
    std::vector<std::size_t> asked;  // what each request asked for
  };
  // In the {5}, {0} case no step reports a failure, so the expected Other has to come from the
  // loop itself.
  const Case cases[] = {
      {"one request takes all", {{8}}, 8, PLATFORM_Failure::None, {8}},
      {"short writes go on from where they stopped", {{3}, {1}, {4}}, 8,
       PLATFORM_Failure::None, {8, 5, 4}},
      {"a request that moves nothing ends the loop", {{5}, {0}}, 5,
       PLATFORM_Failure::Other, {8, 3}},
      {"a refusal after a short write keeps the count", {{2}, {0, PLATFORM_Failure::DeviceFull}},
       2, PLATFORM_Failure::DeviceFull, {8, 6}},
      {"a refusal at once", {{0, PLATFORM_Failure::AccessDenied}}, 0,
       PLATFORM_Failure::AccessDenied, {8}},
      {"a step that moves bytes and refuses keeps them", {{3, PLATFORM_Failure::DeviceFull}}, 3,
       PLATFORM_Failure::DeviceFull, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "abcdefgh";
    std::string written;
    std::vector<std::size_t> asked;
    std::size_t next = 0;
    const PLATFORM_Transfer sent = PLATFORM_WriteAll(
        text.data(), text.size(), [&](const char* from, std::size_t left) {
          asked.push_back(left);
          // at() throws once the script runs out, so a loop that asks again after it should have
          // stopped fails the test.
          const Step step = c.steps.at(next++);
          // The cap keeps the append inside the text even if a step takes more than was offered.
          const std::size_t put = std::min(step.takes, left);
          written.append(from, put);
          return PLATFORM_Transfer{put, step.failure};
        });
    EXPECT_EQ(sent.bytes, c.bytes);
    EXPECT_EQ(sent.failure, c.failure);
    // Comparing the text as well as the count catches a loop that resumes from the wrong offset.
    EXPECT_EQ(written, text.substr(0, c.bytes));
    EXPECT_EQ(asked, c.asked);
  }
}

TEST(PlatformWriteAll, NothingToWriteAsksNothing) {
  int requests = 0;
  const PLATFORM_Transfer sent = PLATFORM_WriteAll("", 0, [&](const char*, std::size_t) {
    ++requests;
    // A stray request would also surface as Other in the result, not just in the counter.
    return PLATFORM_Transfer{0, PLATFORM_Failure::Other};
  });
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(sent.failure, PLATFORM_Failure::None);
}

}  // namespace
