#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunevine::testing {

// A fresh folder under the system's temporary folder ($TMPDIR, else /tmp), removed with
// everything in it, folders a test locked up included. The one scratch folder of the tests
// and the benches.
class TTempDir {
 public:
  explicit TTempDir(std::string_view prefix = "tunevine-test");
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Leaves the folder on disk, e.g. to profile the core on a bench's files afterwards.
  void keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
void makeFolder(const std::string& path);

// Runs the check in a child process without root's rights (as "nobody" when the tests run
// as root), so that permission checks mean the same for every user. Returns the check's
// result; false also when the child could not run it.
bool runUnprivileged(const std::function<bool()>& check);

}  // namespace tunevine::testing
