#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/fileops/target_names.h"
#include "core/fileops/transfer_report.h"

namespace tunevine {

// "Export with files...": the files of a list's rows copied flat into a folder (a stick),
// in list order, with the list itself beside them.
struct TExportOptions {
  std::string listFileName;  // names the exported list: its name with ".m3u8"
  std::string folder;
  std::optional<TNameTarget> target;  // nothing: the folder's own file system decides
  bool number = false;                // "007 - " before each name
  bool prune = false;                 // remove what the previous export listed and no more
};

// A row that the exported list leaves out, and why.
struct TExportRowNote {
  std::size_t row = 0;  // from 1
  std::string location;
  std::string message;
};

// What an export will do, worked out before the first byte is copied.
struct TExportPlan {
  TTargetRules rules;
  std::string listPath;                 // folder/<list name>.m3u8
  std::vector<std::string> sources;     // each file once, in the order of its first row
  std::vector<std::string> names;       // the name of each in the folder
  std::vector<bool> upToDate;           // the copy there has its size and time (within 2 s)
  std::vector<std::size_t> fileOfRow;   // per row: index into sources, or npos
  std::vector<TExportRowNote> leftOut;  // missing files, files FAT cannot hold
  std::vector<std::string> stale;       // listed by the previous export, not by this one
  std::uint64_t bytesToCopy = 0;
};

// Looks at the folder, the rows' files and the previous export's list. Throws TSystemError
// when the folder cannot be used or has too little free space for the files to copy.
TExportPlan planExport(const TDocument& rows, const TExportOptions& options);

struct TExportReport {
  TTransferReport transfer;
  std::vector<TExportRowNote> leftOut;  // rows the list left out (also files that failed)
  std::vector<std::string> stale;       // names no longer listed, kept
  std::vector<std::string> pruned;      // names no longer listed, removed
  std::size_t copied = 0;
  std::size_t unchanged = 0;
  bool listWritten = false;  // not when cancelled
};

// Copies the files that are not up to date through the transfer engine, then writes the
// list last (UTF-8, paths relative to the folder) unless cancelled, then prunes. Throws
// TSystemError when the list cannot be written.
TExportReport runExport(const TDocument& rows, const TExportOptions& options,
                        const TExportPlan& plan, ITransferProgress& progress);

// The report's lines for a person: one per row left out, then the names no longer listed.
std::vector<std::string> exportReportLines(const TExportReport& report);

}  // namespace tunevine
