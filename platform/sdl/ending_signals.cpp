#include "platform/sdl/ending_signals.h"

#include <pthread.h>

#include <ctime>
#include <initializer_list>

namespace platform {

namespace {

// A signal the program was started with ignored (nohup's SIGHUP, a parent's
// choice) stays ignored: blocked, it would be held and taken as an end.
void AddUnlessIgnored(sigset_t& set, int s) {
  struct sigaction now {};
  if (sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) return;
  sigaddset(&set, s);
}

}  // namespace

sigset_t BlockEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {
           SIGHUP,
           SIGQUIT,
           SIGUSR1,
           SIGUSR2,
           SIGALRM,
           SIGVTALRM,
           SIGPROF,
           SIGXCPU,
           SIGXFSZ,
           SIGIO,
#ifdef SIGPWR
           SIGPWR,
#endif
#ifdef SIGSTKFLT
           SIGSTKFLT,
#endif
       }) {
    AddUnlessIgnored(set, s);
  }
  // The real-time signals the C library leaves to programs end one too.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) AddUnlessIgnored(set, s);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

bool TakeEndingSignal(const sigset_t& set) {
  const timespec now{};
  return sigtimedwait(&set, nullptr, &now) > 0;
}

}  // namespace platform
