#include "StopSignal.h"

#include <ash/files/Files.h>

#include <csignal>

#include <signal.h>

namespace ashgrove {

namespace {
volatile std::sig_atomic_t stopFlag = 0;
extern "C" void onStopSignal(int) { stopFlag = 1; }
}  // namespace

void installStopSignals() {
    // Without SA_RESTART (std::signal sets it on glibc), so a blocking open or write (an input FIFO
    // nobody writes to) returns with EINTR and the reader can give up.
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int s : kStopSignals) ::sigaction(s, &sa, nullptr);
    ash::files::setStopCheck(&stopRequested);
}

bool stopRequested() { return stopFlag != 0; }

}  // namespace ashgrove
