// Tests of the Win32 platform layer against real handles: pipes, files,
// the NUL device, a full device, refused and locked writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/transfer.h"

namespace {

DWORD standard_of(PLATFORM_Stream stream) {
  return stream == PLATFORM_Stream::Input    ? STD_INPUT_HANDLE
         : stream == PLATFORM_Stream::Output ? STD_OUTPUT_HANDLE
                                             : STD_ERROR_HANDLE;
}

// Puts a handle in place of a standard one for the life of the object.
class Substitute {
 public:
  Substitute(PLATFORM_Stream stream, HANDLE replacement)
      : standard_(standard_of(stream)), saved_(GetStdHandle(standard_)) {
    SetStdHandle(standard_, replacement);
  }
  ~Substitute() { SetStdHandle(standard_, saved_); }

 private:
  DWORD standard_;
  HANDLE saved_;
};

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() { CreatePipe(&read, &write, nullptr, 0); }
  ~Pipe() {
    if (read != nullptr) CloseHandle(read);
    if (write != nullptr) CloseHandle(write);
  }
  void close_read() {
    CloseHandle(read);
    read = nullptr;
  }
  void close_write() {
    CloseHandle(write);
    write = nullptr;
  }
};

// A file of its own in the temporary folder, removed at the end.
class TemporaryFile {
 public:
  TemporaryFile() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "hel", 0, path_);
  }
  ~TemporaryFile() { DeleteFileA(path_); }
  HANDLE open(DWORD access) const {
    return CreateFileA(path_, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

 private:
  char path_[MAX_PATH] = {};
};

TEST(PlatformWin32, DeviceTestOnEachKindOfHandle) {
  Pipe pipe;
  TemporaryFile file;
  const HANDLE disk = file.open(GENERIC_READ);
  const HANDLE null_device = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, 0,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
  HANDLE closed = nullptr;
  DuplicateHandle(GetCurrentProcess(), disk, GetCurrentProcess(), &closed, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  CloseHandle(closed);  // a stale handle: its type cannot be told

  struct Case {
    const char* name;
    HANDLE handle;
    bool device;
  };
  const Case cases[] = {
      {"pipe", pipe.read, false}, {"file", disk, false},
      {"NUL", null_device, true},  // a character device on Windows
      {"missing", nullptr, true}, {"invalid", INVALID_HANDLE_VALUE, true},
      {"closed", closed, true},
  };
  for (PLATFORM_Stream stream :
       {PLATFORM_Stream::Input, PLATFORM_Stream::Output}) {
    for (const Case& c : cases) {
      bool device;
      {
        Substitute in_place(stream, c.handle);
        device = PLATFORM_IsDevice(stream);
      }
      EXPECT_EQ(device, c.device) << c.name;
    }
  }
  CloseHandle(null_device);
  CloseHandle(disk);
}

TEST(PlatformWin32, WriteToAFullDevice) {
  // Wine shows the Unix /dev/full as a file under the Z: drive.
  const HANDLE full = CreateFileA("Z:\\dev\\full", GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (full == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no /dev/full here";
  PLATFORM_Transfer sent;
  {
    Substitute in_place(PLATFORM_Stream::Error, full);
    sent = PLATFORM_Write(PLATFORM_Stream::Error, "abc", 3);
  }
  CloseHandle(full);
  EXPECT_EQ(sent.bytes, 0u);
  EXPECT_EQ(sent.failure, PLATFORM_Failure::DeviceFull);
}

// A locked region (ERROR_LOCK_VIOLATION) is not among them: Wine does not
// refuse a write to a region another handle has locked.
TEST(PlatformWin32, WriteRefusals) {
  TemporaryFile file;
  const HANDLE read_only = file.open(GENERIC_READ);
  const HANDLE writer = file.open(GENERIC_WRITE);
  Pipe reader_gone;
  reader_gone.close_read();
  HANDLE closed = nullptr;
  DuplicateHandle(GetCurrentProcess(), writer, GetCurrentProcess(), &closed, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  CloseHandle(closed);

  struct Case {
    const char* name;
    HANDLE handle;
    PLATFORM_Failure failure;
  };
  const Case cases[] = {
      {"opened for reading only", read_only, PLATFORM_Failure::AccessDenied},
      {"pipe whose reader has gone", reader_gone.write,
       PLATFORM_Failure::Other},
      {"closed handle", closed, PLATFORM_Failure::Other},
  };
  for (const Case& c : cases) {
    PLATFORM_Transfer sent;
    {
      Substitute in_place(PLATFORM_Stream::Output, c.handle);
      sent = PLATFORM_Write(PLATFORM_Stream::Output, "abc", 3);
    }
    EXPECT_EQ(sent.bytes, 0u) << c.name;
    EXPECT_EQ(sent.failure, c.failure) << c.name;
  }
  CloseHandle(writer);
  CloseHandle(read_only);
}

// Each system error the layer can meet, and what it tells the console.
// Wine cannot produce most of them on a real write (its /dev/full gives
// another code), so the mapping is tested entry by entry.
TEST(PlatformWin32, ErrorCodesMapToWhatTheConsoleTells) {
  struct Case {
    DWORD error;
    const char* name;
    PLATFORM_Failure failure;
  };
  const Case cases[] = {
      {ERROR_HANDLE_DISK_FULL, "ERROR_HANDLE_DISK_FULL", PLATFORM_Failure::DeviceFull},
      {ERROR_DISK_FULL, "ERROR_DISK_FULL", PLATFORM_Failure::DeviceFull},
      {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED", PLATFORM_Failure::AccessDenied},
      {ERROR_LOCK_VIOLATION, "ERROR_LOCK_VIOLATION", PLATFORM_Failure::AccessDenied},
      {ERROR_NO_DATA, "ERROR_NO_DATA", PLATFORM_Failure::Other},
      {ERROR_BROKEN_PIPE, "ERROR_BROKEN_PIPE", PLATFORM_Failure::Other},
      {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE", PLATFORM_Failure::Other},
      {ERROR_GEN_FAILURE, "ERROR_GEN_FAILURE", PLATFORM_Failure::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLATFORM_FailureOf(c.error), c.failure) << c.name;
  }
}

TEST(PlatformWin32, WritesEveryByteThroughAPipe) {
  // A megabyte through a pipe of a few kilobytes, read as it arrives.
  Pipe pipe;
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>('a' + i % 23);
  }
  std::string arrived;
  std::thread reader([&] {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(pipe.read, chunk, sizeof chunk, &got, nullptr) && got > 0) {
      arrived.append(chunk, got);
    }
  });
  PLATFORM_Transfer sent;
  {
    Substitute in_place(PLATFORM_Stream::Error, pipe.write);
    sent = PLATFORM_Write(PLATFORM_Stream::Error, bytes.data(), bytes.size());
  }
  pipe.close_write();
  reader.join();
  EXPECT_EQ(sent.failure, PLATFORM_Failure::None);
  EXPECT_EQ(sent.bytes, bytes.size());
  EXPECT_TRUE(arrived == bytes) << arrived.size() << " bytes arrived";
}

TEST(PlatformWin32, ReadsWhatArrivesAndEndOfInput) {
  Pipe pipe;
  DWORD put = 0;
  ASSERT_TRUE(WriteFile(pipe.write, "52\r\n21\r\n", 8, &put, nullptr));
  pipe.close_write();  // the writer has gone: end of input, not a failure
  char buffer[4];
  PLATFORM_Transfer first, second, last;
  {
    Substitute in_place(PLATFORM_Stream::Input, pipe.read);
    first = PLATFORM_Read(buffer, sizeof buffer);  // no more than asked
    second = PLATFORM_Read(buffer, sizeof buffer);
    last = PLATFORM_Read(buffer, sizeof buffer);
  }
  EXPECT_EQ(first.bytes, 4u);
  EXPECT_EQ(second.bytes, 4u);
  EXPECT_EQ(std::string(buffer, 4), "21\r\n");
  EXPECT_EQ(last.bytes, 0u);
  EXPECT_EQ(last.failure, PLATFORM_Failure::None);
}

TEST(PlatformWin32, ReadOfNulAndOfABadHandle) {
  const HANDLE null_device =
      CreateFileA("NUL", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  char buffer[4];
  PLATFORM_Transfer from_null, from_invalid;
  {
    Substitute in_place(PLATFORM_Stream::Input, null_device);
    from_null = PLATFORM_Read(buffer, sizeof buffer);
  }
  {
    Substitute in_place(PLATFORM_Stream::Input, INVALID_HANDLE_VALUE);
    from_invalid = PLATFORM_Read(buffer, sizeof buffer);
  }
  CloseHandle(null_device);
  EXPECT_EQ(from_null.bytes, 0u);  // at once: the dialogue's end of input
  EXPECT_EQ(from_null.failure, PLATFORM_Failure::None);
  EXPECT_EQ(from_invalid.bytes, 0u);
  EXPECT_NE(from_invalid.failure, PLATFORM_Failure::None);
}

}  // namespace
