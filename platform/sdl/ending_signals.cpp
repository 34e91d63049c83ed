#include "platform/sdl/ending_signals.h"

#include <pthread.h>

#include <ctime>
#include <initializer_list>

namespace platform {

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
    sigaddset(&set, s);
  }
  // The real-time signals the C library leaves to programs end one too.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

bool TakeEndingSignal(const sigset_t& set) {
  const timespec now{};
  return sigtimedwait(&set, nullptr, &now) > 0;
}

}  // namespace platform
