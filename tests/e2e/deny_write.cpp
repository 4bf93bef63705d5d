// Test launcher: runs a program with every write to its standard output
// refused with EACCES, as the system refuses a stream it denies access to.
//
// Usage: deny_write PROGRAM [ARGUMENT...]
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "seccomp_refusal.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: deny_write PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  if (!SECCOMP_RefuseWrites(STDOUT_FILENO, EACCES)) {
    std::perror("deny_write: seccomp");
    return 2;
  }
  execvp(argv[1], argv + 1);
  std::perror("deny_write: execvp");
  return 2;
}
