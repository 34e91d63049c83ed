#pragma once
// The signals that end a process unless it takes them: a program in a
// window ends on any of them as it does when its window is closed, saving
// what it has to.
#include <csignal>

namespace platform {

// Blocks, in the calling thread and the threads it starts afterwards, every
// signal whose default action ends the process (SIGQUIT's core dump
// included), but SIGINT and SIGTERM, which the windowing library turns into
// its own request to end, SIGPIPE, which the program ignores, and the
// faults a thread causes itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS, SIGABRT). A signal the process was started with ignored stays
// ignored. Returns that set, for TakeEndingSignal.
sigset_t BlockEndingSignals();
// True once one of `set` has come: it is taken, without waiting.
bool TakeEndingSignal(const sigset_t& set);

}  // namespace platform
