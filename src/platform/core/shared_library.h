#pragma once
/// Libraries opened at run time, for devices only some runs need (a window, a
/// sound card): a headless start does not pay for loading them.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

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

/// A table of functions from a library opened at run time, looked up once.
/// `Api` holds function pointers only, in the order of the names given to get().
template <class Api>
class RuntimeApi {
 public:
  /// The table, opening `soname` on the first call; null when that failed
  /// (error() says why), and it is not tried again.
  const Api* get(const char* soname, const char* const* names, int count) {
    static_assert(std::is_trivially_copyable_v<Api>);
    if (!tried_) {
      tried_ = true;
      std::vector<void*> slots(static_cast<size_t>(count));
      if (sizeof(Api) != slots.size() * sizeof(void*))
        error_ = std::string("the function table for ") + soname + " does not match its names";
      else if (library_.open(soname, error_) && library_.lookUp(names, slots.data(), count, error_))
        ok_ = (std::memcpy(&api_, slots.data(), sizeof(Api)), true);  // POSIX: data and code pointers agree
    }
    return ok_ ? &api_ : nullptr;
  }
  /// The table if it has been opened already; never opens anything.
  const Api* ifLoaded() const { return ok_ ? &api_ : nullptr; }
  const std::string& error() const { return error_; }

 private:
  SharedLibrary library_;
  Api api_{};
  bool tried_ = false, ok_ = false;
  std::string error_;
};

}  // namespace bl
