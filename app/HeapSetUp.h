#pragma once
// The allocator's set-up for a run of forge, before the game allocates much.

namespace forge::app {

// A start allocates some thousands of small blocks over a few megabytes, freshly touched: with the C
// library's allocator the heap grows in large steps backed by huge pages where the system offers them
// (one fault per 2 MiB instead of one per 4 KiB), and is not given back to the system in between. Does
// nothing where the allocator is another (a sanitizer's) or the system has no huge pages for
// it. Runs by itself before the program's static initialisers; a second call changes nothing that matters.
void SetUpHeap();

}  // namespace forge::app
