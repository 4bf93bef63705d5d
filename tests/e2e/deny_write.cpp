// Test launcher: runs a program with every read from its standard input,
// or every write to its standard output, refused with an errno, as the
// system refuses a stream it denies access to or cannot serve.
//
// Usage: deny_write stdin|stdout EACCES|EIO|EBADF PROGRAM [ARGUMENT...]
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/seccomp_refusal.h"

int main(int argc, char** argv) {
  const struct {
    const char* name;
    int error;
  } errors[] = {{"EACCES", EACCES}, {"EIO", EIO}, {"EBADF", EBADF}};
  int error = 0;
  for (const auto& known : errors) {
    if (argc > 2 && std::strcmp(argv[2], known.name) == 0) error = known.error;
  }
  const bool input = argc > 1 && std::strcmp(argv[1], "stdin") == 0;
  const bool output = argc > 1 && std::strcmp(argv[1], "stdout") == 0;
  if (argc < 4 || error == 0 || (!input && !output)) {
    std::fprintf(stderr, "usage: deny_write stdin|stdout EACCES|EIO|EBADF PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const bool refused = input ? SECCOMP_RefuseReads(STDIN_FILENO, error)
                             : SECCOMP_RefuseWrites(STDOUT_FILENO, error);
  if (!refused) {
    std::perror("deny_write: seccomp");
    return 2;
  }
  execvp(argv[3], argv + 3);
  std::perror("deny_write: execvp");
  return 2;
}
