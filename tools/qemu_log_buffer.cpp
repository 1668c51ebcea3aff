// qemu_log_buffer.cpp - makes qemu-arm write its log in large pieces, for
// counting instructions (tools/device_bench.sh, tools/arm_count.cpp).
//
//   LD_PRELOAD=qemu_log_buffer.so qemu-arm -U LD_PRELOAD -d in_asm,exec,nochain -D FILE ...
//
// qemu 7.2 flushes its log after every line, so a log of one line per
// block run costs a system call per block, which is most of its time.  This
// library, loaded into qemu (a program of the build machine; -U keeps it
// out of the emulated program's environment), turns the flushes of every
// stream but the standard ones into nothing, so the log goes out as its
// buffer fills, and flushes every stream when qemu ends the emulated
// program, which it does with the exit system calls and not with exit(),
// so that no line is lost.  What is written, and in which order, is the
// same; only the number of writes changes.
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/syscall.h>

namespace {

int RealFlush(FILE* stream) {
    static auto real = reinterpret_cast<int (*)(FILE*)>(dlsym(RTLD_NEXT, "fflush"));
    return real(stream);
}

}  // namespace

extern "C" int fflush(FILE* stream) {
    // The log is a file qemu opened; the standard streams stay as they were.
    if (stream && fileno(stream) > 2) return 0;
    return RealFlush(stream);
}

extern "C" long syscall(long number, ...) {
    static auto real = reinterpret_cast<long (*)(long, ...)>(dlsym(RTLD_NEXT, "syscall"));
    // Six arguments at most, as the system call interface takes.
    va_list arguments;
    va_start(arguments, number);
    long a[6];
    for (long& value : a) value = va_arg(arguments, long);
    va_end(arguments);
    if (number == SYS_exit_group || number == SYS_exit) RealFlush(nullptr);
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
