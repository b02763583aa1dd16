#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tunevine {

// A name that already exists where a file is to go.
struct TClash {
  std::string source;
  std::string target;  // the file in the way
  // A move of this batch put that file there; replacing it would lose it for good, so a
  // "Replace all" given before does not cover this clash.
  bool movedHereByThisBatch = false;
  std::size_t filesLeft = 1;  // this one included: the "all" answers matter only above 1
};

enum class TClashAnswer { replace, skip, replaceAll, skipAll, cancel };

// Asked once per clash, on the thread the batch runs on; the answer may come from
// another thread while that one waits.
using TClashQuestion = std::function<TClashAnswer(const TClash&)>;

struct TTransferProgress {
  std::string currentFile;  // the source being worked on
  std::size_t filesDone = 0;
  std::size_t fileCount = 0;
  std::uint64_t bytesDone = 0;
  std::uint64_t byteCount = 0;  // the sources' sizes when the batch began
};

// Where a batch reports how far it is and learns that the user wants it to stop. Called on
// the thread the batch runs on.
class ITransferProgress {
 public:
  virtual ~ITransferProgress() = default;
  // At the start of every file and after every piece of a large one.
  virtual void progress(const TTransferProgress& progress) = 0;
  // Looked at between files and between the pieces of a large file.
  virtual bool stopRequested() = 0;
};

// For batches that nobody watches: no display, no stop.
class TSilentProgress : public ITransferProgress {
 public:
  void progress(const TTransferProgress&) override {}
  bool stopRequested() override { return false; }
};

// A file that was not done, and why: e.g.
// Cannot copy "/music/a.mp3" to "/backup/a.mp3". No space left on device
struct TFileFailure {
  std::string source;
  std::string message;
};

// How a batch ended. Files done stay done whatever happened after them.
struct TTransferReport {
  std::size_t done = 0;
  std::vector<TFileFailure> failures;
  std::vector<TFileFailure> skipped;  // left as they were on the user's answer
  bool cancelled = false;             // stopped before its end (Cancel, or a stop request)

  bool allDone() const { return failures.empty() && skipped.empty() && !cancelled; }
};

}  // namespace tunevine
