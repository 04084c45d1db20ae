#pragma once
// An unnamed scratch file on disk for data that does not fit in memory (undo steps):
// created in $TMPDIR, else /var/tmp (kept on disk where /tmp may live in memory), else
// /tmp, and removed from its folder at once, so that it goes when it is closed or the
// program ends. Null when no folder takes it.
#include <cstdio>

namespace varnel {

// `stem` begins the file's name while it is being created.
std::FILE* OpenScratchFile(const char* stem = "varnel-undo");

}  // namespace varnel
