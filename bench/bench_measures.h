#pragma once

#include <stdexcept>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"

namespace tunevine::bench {

// The code under test gave a wrong result: the run fails, whatever its timings.
class TWrongResult : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One measurement of the core beside its floor, and the ratio aimed for.
struct TRatioReport {
  std::string what;
  std::string floorName;
  TPairTimings timings;
  double goal = 0;
};

// loadListFile, existence tests included, against one thread that only stat()s the same
// paths. Checks every row read back against the generated entries.
TRatioReport benchListRead(const TGeneratedList& list, const std::string& listFile, int repeats);

// writeListFile of the rows read from the list against one fwrite of the same bytes to a
// new file with fflush and fsync. Checks that both files hold the list's text exactly.
TRatioReport benchListWrite(const TGeneratedList& list, const std::string& listFile,
                            const TScratchFolder& scratch, int repeats);

// readtag over every file of the tree against open, pread(128) and close of each, where
// the floor knows each file's size beforehand. Checks every tag read back against the
// generated one.
TRatioReport benchTagRead(const TAudioTree& tree, int repeats);

// The same floor loop with an fstat for each file's size, beside the plain floor: how much
// of the tag ratio finding out the size costs alone.
TRatioReport benchTagFloorWithFstat(const TAudioTree& tree, int repeats);

}  // namespace tunevine::bench
