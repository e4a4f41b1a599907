// C library errors, sorted into the kinds a user is told apart.
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

SystemError ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return {ErrorKind::kNotFound, {}};
    case EACCES:
    case EPERM:
      return {ErrorKind::kAccessDenied, {}};
    case EISDIR:
      return {ErrorKind::kIsFolder, {}};
    case ENOMEM:
      return {ErrorKind::kOutOfMemory, {}};
    default:
      return {ErrorKind::kOther, std::strerror(error)};
  }
}

}  // namespace platform
