// Win32 error codes and paths.
#include "win32_error.h"

#include <string_view>

namespace platform {
namespace {

// The system's message for an error, in UTF-8, without the line end and full stop it ends with.
std::string MessageOf(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return "Error " + std::to_string(error);
  std::wstring wide(text, length);
  ::LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.'))
    wide.pop_back();
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                        nullptr, nullptr);
  return utf8;
}

}  // namespace

SystemError ErrorFromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return {ErrorKind::kNotFound, {}};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return {ErrorKind::kAccessDenied, {}};
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
      return {ErrorKind::kOutOfMemory, {}};
    default:
      return {ErrorKind::kOther, MessageOf(error)};
  }
}

std::wstring WidePath(std::string_view utf8_path) {
  if (utf8_path.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(),
                                         static_cast<int>(utf8_path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(), static_cast<int>(utf8_path.size()),
                        wide.data(), size);
  return wide;
}

}  // namespace platform
