#pragma once

#include <cstddef>

namespace tunevine::bench {

// The floor of a walk that reads tag blocks: readdir through the tree, and for each
// audio-named file open, fstat, pread of its last 128 bytes and close; nothing more. Takes
// and closes the folder open at folderFd; returns the audio files met, their last bytes
// summed into checksum. Throws TWrongResult when a folder or file cannot be opened.
std::size_t plainTagWalk(int folderFd, unsigned& checksum);

// The floor of a walk that only lists names: readdir through the tree, entering each folder
// by openat, touching no file. Takes and closes the folder open at folderFd; returns the
// files met.
std::size_t plainNameWalk(int folderFd);

}  // namespace tunevine::bench
