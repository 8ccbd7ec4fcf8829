// SPDX-License-Identifier: MIT
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Symbols are bound when first called (RTLD_LAZY): most of a library is never called.
    handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = soname_ + " could not be loaded (" + (why ? why : "unknown reason") + ")";
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (!symbol && error_.empty()) error_ = soname_ + " has no " + name;
    return symbol;
}

} // namespace eng
