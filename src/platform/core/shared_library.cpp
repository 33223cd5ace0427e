/*
 * Wraps dlopen and dlsym, turning a failure into a false return and a readable message. open() has
 * to succeed first: without a handle, lookUp() reports the first name as missing.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>

namespace bl {

bool SharedLibrary::open(const char* soname, std::string& error) {
  if (handle_) return true;
  // RTLD_NOW resolves the library's undefined symbols here, so an unresolved one fails the open
  // instead of a later call.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
  if (!handle_) {
    const char* why = dlerror();
    error = std::string("cannot load ") + soname + " (" + (why ? why : "unknown reason") + ")";
    return false;
  }
  soname_ = soname;
  return true;
}

bool SharedLibrary::lookUp(const char* const* names, void** slots, int count, std::string& error) {
  for (int i = 0; i < count; ++i) {
    slots[i] = handle_ ? dlsym(handle_, names[i]) : nullptr;
    if (!slots[i]) {
      error = soname_ + " lacks " + names[i] + "; it is older than the game needs";
      return false;
    }
  }
  return true;
}

}  // namespace bl
