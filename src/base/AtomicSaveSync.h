#pragma once

// The calls of the save helper that only tests replace, to see what a save
// does when the system refuses them: the one that puts a saved file, and then
// its folder's entry, on disk (fsync), and the one that keeps a file's old
// content under a second name (link). Callers of the save helper never need
// this.
namespace AtomicSaveSync {

using Function = int (*)(int fd);

// Makes saves call `sync` from now on (nullptr: fsync again) and returns the
// one used until now.
Function replace(Function sync);

using LinkFunction = int (*)(const char* from, const char* to);

// Makes keepFileCopy call `link` from now on (nullptr: link again) and returns the one used until now.
LinkFunction replaceLink(LinkFunction link);

} // namespace AtomicSaveSync
