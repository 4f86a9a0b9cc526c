// C libraries that only some work needs (a database server, a transfer over the network) are loaded when
// that work first calls them, not at every start of the program: loading a library with its own
// dependencies costs each start several milliseconds, also for the clerk who never uses it.
//
// A header of such a library declares each function the program calls as an object of the function's own
// name in namespace orv, so that the calls in the program's code stay as the library documents them:
//
//     ORV_LIBRARY_FUNCTION(ORV_LIBPQ, PQexec)   // PQexec(conn, sql) loads the library at its first call
//
// (Code outside namespace orv that says `using namespace orv` names them orv::PQexec.) A library or function
// that cannot be found throws Error Unavailable at the call.
#pragma once

#include <atomic>

namespace orv {

namespace library {
using Address = void (*)();
// The address of `function` in the library of file name `file` (loaded once, kept until the program ends).
Address resolve(const char* file, const char* function);
} // namespace library

// A function of such a library, looked up at its first call.
class LibrarySymbol {
public:
    constexpr LibrarySymbol(const char* file, const char* name) : file_(file), name_(name) { }

protected:
    library::Address address() const
    {
        library::Address p = address_.load(std::memory_order_acquire);
        if (!p) {
            p = library::resolve(file_, name_);
            address_.store(p, std::memory_order_release);
        }
        return p;
    }

private:
    const char* file_;
    const char* name_;
    mutable std::atomic<library::Address> address_ {nullptr};
};

template <typename F> class LibraryFunction;

template <typename R, typename... A> class LibraryFunction<R(A...)> : public LibrarySymbol {
public:
    using LibrarySymbol::LibrarySymbol;
    R operator()(A... a) const { return reinterpret_cast<R (*)(A...)>(address())(a...); }
};

// A function with a variable argument list (an option and its value).
template <typename R, typename... A> class LibraryFunction<R(A..., ...)> : public LibrarySymbol {
public:
    using LibrarySymbol::LibrarySymbol;
    template <typename... V> R operator()(A... a, V... v) const
    {
        return reinterpret_cast<R (*)(A..., ...)>(address())(a..., v...);
    }
};

} // namespace orv

// Declares, in namespace orv, the function `name` of the library `file` (its declaration comes from the
// library's own header).
#define ORV_LIBRARY_FUNCTION(file, name)                                                                               \
    namespace orv {                                                                                                    \
    inline const LibraryFunction<decltype(::name)> name {file, #name};                                                 \
    }
