// Counts how often a file is replaced by an atomic write (its temporary file
// renamed into its place), through the kernel's file events, so a
// test can tell one write from a thousand without timing anything. Held by
// value by a test; counts from construction on. One thread.
#pragma once

#include <cstddef>
#include <string>

namespace kelvo::testing {

class FileReplacements {
 public:
  // Watches the folder of `path`, which must exist.
  explicit FileReplacements(const std::string& path);
  ~FileReplacements();
  FileReplacements(const FileReplacements&) = delete;
  FileReplacements& operator=(const FileReplacements&) = delete;

  // Replacements of the file since construction (or -1 if watching failed).
  long count();

 private:
  int fd_ = -1;
  std::string name_;
  long count_ = 0;
};

}  // namespace kelvo::testing
