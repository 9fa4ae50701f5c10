#pragma once

// The call that puts a saved file, and then its folder's entry, on disk
// (fsync). Only tests replace it, to see what a save does when the disk
// refuses; callers of the save helper never need this.
namespace AtomicSaveSync {

using Function = int (*)(int fd);

// Makes saves call `sync` from now on (nullptr: fsync again) and returns the
// one used until now.
Function replace(Function sync);

} // namespace AtomicSaveSync
