// Tests of the POSIX platform layer against the real system: terminals,
// pipes, files, a full device, interrupted calls, refused reads and writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cstddef>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "support/seccomp_refusal.h"

namespace {

int descriptor_of(PLATFORM_Stream stream) {
  return stream == PLATFORM_Stream::Input    ? 0
         : stream == PLATFORM_Stream::Output ? 1
                                             : 2;
}

// Puts a descriptor in place of a standard one for the life of the object;
// a negative descriptor leaves the standard one closed.
class Substitute {
 public:
  Substitute(int standard, int replacement)
      : standard_(standard), saved_(dup(standard)) {
    if (replacement >= 0) {
      dup2(replacement, standard);
    } else {
      close(standard);
    }
  }
  ~Substitute() {
    dup2(saved_, standard_);
    close(saved_);
  }

 private:
  int standard_;
  int saved_;
};

class PlatformPosix : public testing::Test {
 protected:
  void SetUp() override { PLATFORM_Start(); }
};

// The computation rounds every double operation to nearest, whatever mode
// the process was left in before the program started.
TEST(PlatformPosixStart, RoundsToNearest) {
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(std::fesetround(mode), 0);
    PLATFORM_Start();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    volatile double one = 1.0;
    const double third = one / 3.0;  // 0x1.5555555555555p-2 to nearest, ...556p-2 upward
    EXPECT_EQ(third, 0x1.5555555555555p-2);
  }
  std::fesetround(FE_TONEAREST);
}

TEST_F(PlatformPosix, DeviceTestOnEachKindOfStream) {
  const int terminal_master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal_master, 0);
  ASSERT_EQ(grantpt(terminal_master), 0);
  ASSERT_EQ(unlockpt(terminal_master), 0);
  const int terminal = open(ptsname(terminal_master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int null_device = open("/dev/null", O_RDWR);

  struct Case {
    const char* name;
    int descriptor;
    bool device;
  };
  const Case cases[] = {
      {"terminal", terminal, true},
      {"pipe", pipe_ends[0], false},
      {"file", fileno(file), false},
      {"/dev/null", null_device, false},  // not a terminal: redirected
      {"closed", -1, true},               // a closed stream counts as one
  };
  for (PLATFORM_Stream stream :
       {PLATFORM_Stream::Input, PLATFORM_Stream::Output}) {
    for (const Case& c : cases) {
      bool device;
      {
        Substitute in_place(descriptor_of(stream), c.descriptor);
        device = PLATFORM_IsDevice(stream);
      }
      EXPECT_EQ(device, c.device)
          << c.name << " as stream " << descriptor_of(stream);
    }
  }
  close(null_device);
  std::fclose(file);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  close(terminal);
  close(terminal_master);
}

TEST_F(PlatformPosix, WriteToAFullDevice) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  for (PLATFORM_Stream stream :
       {PLATFORM_Stream::Output, PLATFORM_Stream::Error}) {
    PLATFORM_Transfer sent;
    {
      Substitute in_place(descriptor_of(stream), full);
      sent = PLATFORM_Write(stream, "abc", 3);
    }
    EXPECT_EQ(sent.bytes, 0u);
    EXPECT_EQ(sent.failure, PLATFORM_Failure::DeviceFull);
  }
  close(full);
}

TEST_F(PlatformPosix, WriteToAPipeWhoseReaderHasGone) {
  // No SIGPIPE ends the process: the write fails, as "other".
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  close(pipe_ends[0]);
  PLATFORM_Transfer sent;
  {
    Substitute in_place(2, pipe_ends[1]);
    sent = PLATFORM_Write(PLATFORM_Stream::Error, "abc", 3);
  }
  EXPECT_EQ(sent.bytes, 0u);
  EXPECT_EQ(sent.failure, PLATFORM_Failure::Other);
  close(pipe_ends[1]);
}

TEST_F(PlatformPosix, ReadsWhatArrivesAndEndOfFile) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], "52\n21\n", 6), 6);
  close(pipe_ends[1]);
  char buffer[4];
  PLATFORM_Transfer first, second, last;
  {
    Substitute in_place(0, pipe_ends[0]);
    first = PLATFORM_Read(buffer, sizeof buffer);  // no more than asked
    second = PLATFORM_Read(buffer, sizeof buffer);
    last = PLATFORM_Read(buffer, sizeof buffer);
  }
  EXPECT_EQ(first.bytes, 4u);
  EXPECT_EQ(second.bytes, 2u);
  EXPECT_EQ(std::string(buffer, 2), "1\n");
  EXPECT_EQ(last.bytes, 0u);  // end of file: no bytes, no failure
  EXPECT_EQ(last.failure, PLATFORM_Failure::None);
  close(pipe_ends[0]);
}

TEST_F(PlatformPosix, ReadOfAClosedStreamFails) {
  char buffer[4];
  PLATFORM_Transfer got;
  {
    Substitute in_place(0, -1);
    got = PLATFORM_Read(buffer, sizeof buffer);
  }
  EXPECT_EQ(got.bytes, 0u);
  EXPECT_EQ(got.failure, PLATFORM_Failure::Other);
}

// A signal handler installed without SA_RESTART, so that the system call
// it interrupts returns early; it writes into a pipe of the test's.
int late_writer = -1;
volatile sig_atomic_t alarms = 0;

void on_alarm(int) {
  alarms = alarms + 1;
  if (late_writer >= 0) {
    [[maybe_unused]] ssize_t put = write(late_writer, "late\n", 5);
  }
}

class Interrupted : public PlatformPosix {
 protected:
  void SetUp() override {
    PlatformPosix::SetUp();
    alarms = 0;
    struct sigaction action {};
    action.sa_handler = on_alarm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    sigaction(SIGALRM, &action, &saved_);
  }
  void TearDown() override {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &saved_, nullptr);
    late_writer = -1;
  }
  void alarm_in(long microseconds) {
    itimerval once{};
    once.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &once, nullptr);
  }

 private:
  struct sigaction saved_ {};
};

TEST_F(Interrupted, BlockingReadIsRetried) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  late_writer = pipe_ends[1];
  char buffer[16];
  PLATFORM_Transfer got;
  {
    Substitute in_place(0, pipe_ends[0]);
    alarm_in(100000);  // the read waits on an empty pipe until then
    got = PLATFORM_Read(buffer, sizeof buffer);
  }
  EXPECT_EQ(alarms, 1);
  EXPECT_EQ(got.failure, PLATFORM_Failure::None);
  ASSERT_EQ(got.bytes, 5u);
  EXPECT_EQ(std::string(buffer, 5), "late\n");
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

// Reads a pipe to its end on a thread of its own, from 300 ms on: until
// then a write into the full pipe blocks.
class LateReader {
 public:
  explicit LateReader(int descriptor)
      : thread_([this, descriptor] {
          usleep(300000);
          char chunk[65536];
          for (;;) {
            const ssize_t got = read(descriptor, chunk, sizeof chunk);
            if (got <= 0) break;
            arrived_.append(chunk, static_cast<std::size_t>(got));
          }
        }) {}

  /// Everything read, once the writing end has closed.
  const std::string& arrived() {
    thread_.join();
    return arrived_;
  }

 private:
  std::string arrived_;
  std::thread thread_;
};

TEST_F(Interrupted, WriteGoesOnAfterAShortCount) {
  // A megabyte into a pipe nobody reads yet: the write blocks once the pipe
  // is full, the signal cuts it short, and the layer writes the rest.
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const std::string bytes = [] {
    std::string text(1 << 20, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<char>('a' + i % 23);
    }
    return text;
  }();
  LateReader reader(pipe_ends[0]);
  PLATFORM_Transfer sent;
  {
    Substitute in_place(2, pipe_ends[1]);
    close(pipe_ends[1]);
    alarm_in(100000);
    sent = PLATFORM_Write(PLATFORM_Stream::Error, bytes.data(), bytes.size());
  }
  const std::string& arrived = reader.arrived();
  close(pipe_ends[0]);
  EXPECT_EQ(alarms, 1);
  EXPECT_EQ(sent.failure, PLATFORM_Failure::None);
  EXPECT_EQ(sent.bytes, bytes.size());
  EXPECT_TRUE(arrived == bytes) << arrived.size() << " bytes arrived";
}

TEST_F(Interrupted, WriteInterruptedBeforeAnyByteIsRetried) {
  // The pipe is full before the write begins, so the signal comes while
  // nothing has moved and the write fails with EINTR; the layer asks again.
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const int flags = fcntl(pipe_ends[1], F_GETFL);
  fcntl(pipe_ends[1], F_SETFL, flags | O_NONBLOCK);
  std::size_t filled = 0;
  char block[4096] = {};
  for (ssize_t put; (put = write(pipe_ends[1], block, sizeof block)) > 0;) {
    filled += static_cast<std::size_t>(put);
  }
  fcntl(pipe_ends[1], F_SETFL, flags);
  LateReader reader(pipe_ends[0]);
  PLATFORM_Transfer sent;
  {
    Substitute in_place(2, pipe_ends[1]);
    close(pipe_ends[1]);
    alarm_in(100000);
    sent = PLATFORM_Write(PLATFORM_Stream::Error, "abc", 3);
  }
  const std::size_t drained = reader.arrived().size();
  close(pipe_ends[0]);
  EXPECT_EQ(alarms, 1);
  EXPECT_EQ(sent.failure, PLATFORM_Failure::None);
  EXPECT_EQ(sent.bytes, 3u);
  EXPECT_EQ(drained, filled + 3);
}

TEST_F(PlatformPosix, WriteBeyondTheFileSizeLimitIsDeviceFull) {
  // The file has reached its size limit: the rest of the output is lost,
  // as on a full disk.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
    dup2(fileno(file), 2);
    const PLATFORM_Transfer sent =
        PLATFORM_Write(PLATFORM_Stream::Error, "abcdef", 6);
    _exit(sent.bytes == 4 && sent.failure == PLATFORM_Failure::DeviceFull ? 0
                                                                          : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::fclose(file);
}

// In a child that the system refuses every write to standard error, or
// every read from standard input, with the given errno: what the layer
// makes of it. -1 when the refusal cannot be set up (under an emulator
// that keeps seccomp to itself).
int failure_for_errno(int error, bool reading = false) {
  const pid_t child = fork();
  if (child == 0) {
    if (!(reading ? SECCOMP_RefuseReads(0, error) : SECCOMP_RefuseWrites(2, error))) _exit(100);
    char buffer[8];
    const PLATFORM_Transfer moved = reading ? PLATFORM_Read(buffer, sizeof buffer)
                                            : PLATFORM_Write(PLATFORM_Stream::Error, "abc", 3);
    _exit(moved.bytes == 0 ? static_cast<int>(moved.failure) : 99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
  return WEXITSTATUS(status);
}

TEST_F(PlatformPosix, WriteRefusalsMapToWhatTheConsoleTells) {
  struct Case {
    int error;
    const char* name;
    PLATFORM_Failure failure;
  };
  const Case cases[] = {
      {ENOSPC, "ENOSPC", PLATFORM_Failure::DeviceFull},
      {EDQUOT, "EDQUOT", PLATFORM_Failure::DeviceFull},
      {EFBIG, "EFBIG", PLATFORM_Failure::DeviceFull},
      {EACCES, "EACCES", PLATFORM_Failure::AccessDenied},
      {EPERM, "EPERM", PLATFORM_Failure::AccessDenied},
      {EPIPE, "EPIPE", PLATFORM_Failure::Other},
      {EBADF, "EBADF", PLATFORM_Failure::Other},
      {EIO, "EIO", PLATFORM_Failure::Other},
      {EAGAIN, "EAGAIN", PLATFORM_Failure::Other},
  };
  for (const Case& c : cases) {
    const int failure = failure_for_errno(c.error);
    if (failure == -1) GTEST_SKIP() << "seccomp is not available here";
    EXPECT_EQ(failure, static_cast<int>(c.failure)) << c.name;
  }
}

// A refused read is a refusal, never the 0 bytes of end of file: the
// console makes any refusal F6500.
TEST_F(PlatformPosix, ReadRefusalsAreNotEndOfInput) {
  struct Case {
    int error;
    const char* name;
    PLATFORM_Failure failure;
  };
  const Case cases[] = {
      {EACCES, "EACCES", PLATFORM_Failure::AccessDenied},
      {EIO, "EIO", PLATFORM_Failure::Other},
      {EBADF, "EBADF", PLATFORM_Failure::Other},
  };
  for (const Case& c : cases) {
    const int failure = failure_for_errno(c.error, true);
    if (failure == -1) GTEST_SKIP() << "seccomp is not available here";
    EXPECT_EQ(failure, static_cast<int>(c.failure)) << c.name;
  }
}

}  // namespace
