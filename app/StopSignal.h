#pragma once
// SIGINT and SIGTERM (Ctrl+C, a session ending, `kill`) end the run like closing the window:
// the loop stops after the frame and main() writes the preference store.
namespace ashgrove {
void installStopSignals();
bool stopRequested();
}  // namespace ashgrove
