#pragma once
// The records of the start-up chain and of client-scene changes. None has fields: each says only that its
// moment has come, on the scene it is published on.

namespace forge {

// Published one after the other on the process scene by Entry, each awaited before the next.
struct EntryEvent1 {};
struct EntryEvent2 {};
struct EntryEvent3 {};

// Published on the client scene when the framework's start-up is done; the game's own start-up handles it.
struct AppStartInitFinish {};

// Published on a new client scene and a new current scene, right after they are made.
struct AfterCreateClientScene {};
struct AfterCreateCurrentScene {};

// A client scene is about to move to its current scene (nothing publishes these yet).
struct SceneChangeStart {};
struct SceneChangeFinish {};

}  // namespace forge
