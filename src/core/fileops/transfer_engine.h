#pragma once

#include "core/fileops/file_request.h"
#include "core/fileops/temporary_copy.h"
#include "core/fileops/transfer_report.h"

namespace tunevine {

// Moves, copies or renames the files of one request, in order, and says how it went.
//
// A move or rename within a file system is one rename(2). Across file systems, and for
// every copy, the data goes to a temporary file in the target's folder, which gets the
// source's permission bits and times, is flushed to disk and only then takes the target's
// name; a move removes its source after that. So a failed or stopped file leaves its
// source whole and no partial file behind, and a replaced file is, at every moment, either
// the old file or the complete new one.
//
// A name that exists at the target is replaced only on the question's answer (Replace,
// Skip, Replace all, Skip all, Cancel), a file this batch put there included. Each failed
// file is recorded with the system's reason and the batch goes on with the next one.
//
// A symbolic link that is moved is made anew in its new folder so that it still names its
// file (a relative one is worked out again from there), and the old link is removed; a
// rename keeps the link in its folder, and a copy copies the file the link names. Only
// sources that are ordinary files (or links to one) are taken; a folder is refused.
// The engine keeps no state between calls and may run on any thread; its question and its
// progress are called on that thread.
TTransferReport runTransfer(const TFileRequest& request, const TClashQuestion& question,
                            ITransferProgress& progress, const TCopyTuning& tuning = {});

}  // namespace tunevine
