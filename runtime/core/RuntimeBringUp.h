#pragma once
// The runtime's singletons, added in the one order every run of the game uses (the game's entry object, the
// test fixtures, the balance tool): the frame clock, the log, the object pool, the ids, the event system,
// the real-time timers, then every registered class loaded into the event system. Failures that reach a
// detached task, a fire-and-forget operation or a cancellation callback are logged with Log.Error.
// Game::Close() takes them all down again, in the reverse order.

namespace forge {

// Precondition: no singleton of these kinds is in Game (a second call without Game::Close() throws
// "already exist singleton: ").
void BringUpRuntime();

}  // namespace forge
