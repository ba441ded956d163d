#pragma once

namespace qm {
// SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, a service manager) end the event loop
// normally, so quit-time clean-up such as removing a preview run's state still runs.
void quitApplicationOnTerminationSignals();
}
