#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunevine::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
void makeFolder(const std::string& path);

// Runs the check in a child process without root's rights (as "nobody" when the tests run
// as root), so that permission checks mean the same for every user. Returns the check's
// result; false also when the child could not run it.
bool runUnprivileged(const std::function<bool()>& check);

}  // namespace tunevine::testing
