// A failure reported by the operating system, sorted into the kinds a user is told apart.
#pragma once

#include <string>

namespace platform {

enum class ErrorKind { kNotFound, kAccessDenied, kIsFolder, kOutOfMemory, kOther };

struct SystemError {
  ErrorKind kind = ErrorKind::kOther;
  std::string message;  // the system's own words, without a final full stop
};

// The error of a C library call (errno), the same on every system.
SystemError ErrorFromErrno(int error);

}  // namespace platform
