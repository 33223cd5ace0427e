#pragma once
/// Libraries opened at run time, for devices only some runs need (a window, a
/// sound card): a headless start does not pay for loading them.
#include <string>

namespace bl {

/// A library opened by its soname, and the symbols looked up in it.
class SharedLibrary {
 public:
  /// Opens `soname`; on failure returns false and says why in `error`.
  bool open(const char* soname, std::string& error);
  bool isOpen() const { return handle_ != nullptr; }
  /// Looks up every `names[i]` into `slots[i]`; on the first one missing returns
  /// false and names it in `error`.
  bool lookUp(const char* const* names, void** slots, int count, std::string& error);

 private:
  void* handle_ = nullptr;  // kept open for the life of the process
  std::string soname_;
};

}  // namespace bl
