#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/fileops/transfer_engine.h"
#include "support/temp_dir.h"

namespace tunevine::testing {

// Answers clash questions from a list, recording each question; Cancel when none is left.
class TScriptedClashes {
 public:
  explicit TScriptedClashes(std::deque<TClashAnswer> answers = {}) : answers_(std::move(answers)) {}
  TClashQuestion question() {
    return [this](const TClash& clash) {
      asked.push_back(clash);
      if (answers_.empty()) return TClashAnswer::cancel;
      const TClashAnswer answer = answers_.front();
      answers_.pop_front();
      return answer;
    };
  }
  std::vector<TClash> asked;

 private:
  std::deque<TClashAnswer> answers_;
};

// Records the progress reports; stops when the given test says so.
class TRecordingProgress : public ITransferProgress {
 public:
  std::function<void(const TTransferProgress&)> onProgress;
  std::function<bool()> stopWhen;
  std::vector<TTransferProgress> reports;

  void progress(const TTransferProgress& progress) override {
    reports.push_back(progress);
    if (onProgress) onProgress(progress);
  }
  bool stopRequested() override { return stopWhen && stopWhen(); }
};

// The names in a folder, sorted, without "." and "..": a left-over temporary file shows.
inline std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Content that shows a truncation or a mix of two files: size bytes made from a seed.
inline std::string contentOf(char seed, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
  return bytes;
}

}  // namespace tunevine::testing
