#pragma once
// The window's hooks that go straight to the model: a pack opened or dropped, the re-read at
// every activation, the header verse's retry, copying the preserved AI result and opening the
// accessibility settings. The program's entry wires these; so can a test of the window.
namespace qm {

class AppModel;
struct WindowActions;

// The model outlives the window: the hooks hold it by reference. Asynchronous actions are
// started and run to their end on the main thread; nothing waits for them.
void connectModelWindowActions(WindowActions& actions, AppModel& model);

}  // namespace qm
