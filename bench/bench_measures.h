#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "core/document/document.h"

namespace tunevine::bench {

// The code under test gave a wrong result: the run fails, whatever its timings.
class TWrongResult : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 1234567 as "1,234,567".
std::string withThousands(std::size_t number);

// loadListFile, with a failure thrown as a wrong result.
void loadOrFail(const std::string& listFile, TDocument& rows);

// One measurement of the core beside its floor, and the ratio aimed for.
struct TRatioReport {
  std::string what;
  std::string floorName;
  TPairTimings timings;
  double goal = 0;
  TPairTimings cpu{};  // for whole processes: the CPU seconds of all their threads
};

// Two whole processes run in turns, each with its wall and CPU time; the warm-up round is
// not counted. what, floorName and goal are the caller's to fill in.
TRatioReport timeProcessesBeside(const std::vector<std::string>& subject,
                                 const std::vector<std::string>& floor, int repeats);

// The list read and the refresh beside the stat floor (bench_stat_floor.h). Each checks the
// rows or the printed lines of its first run against the generated entries.
// loadListFile in this process, existence tests included, against the floor in this process.
TRatioReport benchListRead(const TGeneratedList& list, const std::string& listFile, int repeats,
                           double goal);
// tunevine-cli read LIST, printing every row, as a whole process against the floor's process.
TRatioReport benchCliRead(const TGeneratedList& list, const std::string& listFile,
                          const TScratchFolder& scratch, int repeats, double goal);
// tunevine-cli refresh LIST --remove "Deleted files" (the late file test) as a whole process
// against the floor's process: the read, the refresh and the printing of what remains.
TRatioReport benchCliRefresh(const TGeneratedList& list, const std::string& listFile,
                             const TScratchFolder& scratch, int repeats, double goal);
// The window's refresh of rows already read ("Deleted files", the late file test, which
// tests every row left) in this process, against the floor in this process.
TRatioReport benchRefreshRows(const TGeneratedList& list, const std::string& listFile, int repeats,
                              double goal);

// Where a save goes: a name no file has yet, or an earlier save of the same list, which it
// replaces through a temporary file renamed over it (every Save after the first).
enum class TSaveRoad { newFile, overTheList };

// How the floor puts its bytes over the old list: into it (fopen truncating it, as a plain
// save would), or into a new file renamed over it, which is what replacing a file without
// ever leaving half of it costs the system.
enum class TFloorOverTheList { truncates, renames };

// writeListFile of the rows read from the list against one fwrite of the same bytes with
// fflush and fsync, into a new file or over the old one. Checks that both files hold the
// list's text exactly.
TRatioReport benchListWrite(const TGeneratedList& list, const std::string& listFile,
                            const TScratchFolder& scratch, int repeats, TSaveRoad road,
                            TFloorOverTheList floorRoad = TFloorOverTheList::truncates);

// The peak resident memory of one whole process beside another's, and the ratio aimed for.
struct TMemoryReport {
  std::string what;
  std::string floorName;
  std::size_t subject = 0;
  std::size_t floor = 0;
  double goal = 0;
};
void printMemoryRatio(const TMemoryReport& report);

// The peak resident memory of a process run with the words, taken by a small process of this
// program run with this option before them: a child that a large process starts counts the
// large one's memory as its own until it execs, so a bench cannot start it itself.
inline constexpr const char* kPeakMemoryOption = "--peak-memory-of";
// The small process's side: runs the words after the first, their output going to the file
// the first names, and prints the peak in bytes.
int printPeakMemoryOf(const std::vector<std::string>& outputAndWords);

// The peak memory of tunevine-cli read LIST -o OUT beside that of tunevine-cli read LIST, for
// OUT an earlier save of the list (the rename road), /dev/null and a FIFO that this process
// drains, the row lines going to a file. Checks what reached the file and the FIFO against the
// list's text.
std::vector<TMemoryReport> benchCliSaveMemory(const TGeneratedList& list,
                                              const std::string& listFile,
                                              const TScratchFolder& scratch);

// tunevine-cli sort LIST --by location beside tunevine-cli read LIST, both whole processes in
// the locale given (the user's when it is empty), their rows going to /dev/null. Checks the
// sorted Locations' order in that locale.
TRatioReport benchCliSort(const TGeneratedList& list, const std::string& listFile,
                          const TScratchFolder& scratch, const std::string& locale, int repeats,
                          double goal);

// readtag over every file of the tree against open, pread(128) and close of each, where
// the floor knows each file's size beforehand. Checks every tag read back against the
// generated one.
TRatioReport benchTagRead(const TAudioTree& tree, int repeats);

// The same floor loop with an fstat for each file's size, beside the plain floor: how much
// of the tag ratio finding out the size costs alone.
TRatioReport benchTagFloorWithFstat(const TAudioTree& tree, int repeats);

}  // namespace tunevine::bench
