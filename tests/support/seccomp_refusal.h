// Refuses the reads from or the writes to one descriptor with a chosen
// errno, through a Linux seccomp filter on this process and everything it
// starts.
#ifndef HELIO_TESTS_SUPPORT_SECCOMP_REFUSAL_H_
#define HELIO_TESTS_SUPPORT_SECCOMP_REFUSAL_H_

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>

#if defined(__x86_64__)
constexpr unsigned SECCOMP_ThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned SECCOMP_ThisArch = AUDIT_ARCH_AARCH64;
#else
#error "no system-call architecture known for this machine"
#endif

/// From here on every call of the system call to the descriptor fails with
/// the errno; a system call of another architecture ends the process. False
/// when the filter cannot be installed (an emulator may keep seccomp to
/// itself).
inline bool SECCOMP_Refuse(unsigned call, int descriptor, int error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SECCOMP_ThisArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(descriptor), 0,
               1),
      BPF_STMT(BPF_RET | BPF_K,
               SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program = {
      static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

/// Every write() to the descriptor fails with the errno.
inline bool SECCOMP_RefuseWrites(int descriptor, int error) {
  return SECCOMP_Refuse(__NR_write, descriptor, error);
}

/// Every read() from the descriptor fails with the errno.
inline bool SECCOMP_RefuseReads(int descriptor, int error) {
  return SECCOMP_Refuse(__NR_read, descriptor, error);
}

#endif  // HELIO_TESTS_SUPPORT_SECCOMP_REFUSAL_H_
