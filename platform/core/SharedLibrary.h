// SPDX-License-Identifier: MIT
#pragma once
#include <cstring>
#include <string>

namespace eng {

// A shared library loaded while the program runs (dlopen), by the soname its Debian package installs.
// What only some runs use (the network, text measurement) is loaded on first use, so a program starts
// without it and without what it depends on. Once loaded a library stays for the rest of the process:
// the libraries loaded this way keep process-wide state. Main thread only.
class SharedLibrary {
public:
    // Loads `soname` ("libcurl.so.4"); on failure ok() is false and error() says why.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Sets `fn` to the library's function `name` (searched in the library and what it depends on);
    // when it has none, `fn` is null, ok() turns false and error() names the function.
    template <class F> void Bind(F*& fn, const char* name) {
        void* symbol = Symbol(name);
        static_assert(sizeof(fn) == sizeof(symbol));
        std::memcpy(&fn, &symbol, sizeof fn);
    }

private:
    void* Symbol(const char* name);
    void* handle_ = nullptr;
    std::string soname_, error_;
};

} // namespace eng
