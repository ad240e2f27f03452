#pragma once
// The signals a terminal, a session or a desktop sends to end a program (Ctrl+C, a closed
// terminal, logging out, `kill`) end the run like closing the window: the loop stops after the
// frame and main() writes the preference store, the record and the report.
#include <csignal>

namespace ashgrove {
inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
void installStopSignals();
bool stopRequested();
}  // namespace ashgrove
