#pragma once

namespace qm {
// SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, a service manager) end the event loop
// normally, so quit-time clean-up such as removing a preview run's state still runs. A
// second signal, or the first one not followed by the end within a few seconds (the main
// thread held up somewhere), ends the process at once: the stores' writes are atomic, so
// that loses nothing that was saved.
void quitApplicationOnTerminationSignals();
}  // namespace qm
