// Files mapped with CreateFileMapping and MapViewOfFile.
#include "platform/file_mapping.h"

#include <windows.h>

#include <algorithm>

#include "platform/memory.h"
#include "win32_error.h"

namespace platform {
namespace {

class Win32FileMapping final : public FileMapping {
 public:
  Win32FileMapping(HANDLE section, const void* view, std::size_t size, HANDLE file)
      : section_(section), view_(view), size_(size), file_(file) {}

  ~Win32FileMapping() override {
    ::UnmapViewOfFile(view_);
    ::CloseHandle(section_);
    ::CloseHandle(file_);
  }

  std::string_view Bytes() const noexcept override {
    return {static_cast<const char*>(view_), size_};
  }

  void Release(std::size_t offset, std::size_t size) noexcept override {
    const std::size_t page = PageSize();
    const std::size_t first = (offset + page - 1) / page * page;
    const std::size_t last = std::min(offset + size, size_) / page * page;
    if (last <= first) return;
    // Unlocking pages that are not locked takes them out of the working set;
    // the system keeps them only as a cache of the file.
    ::VirtualUnlock(const_cast<char*>(static_cast<const char*>(view_)) + first, last - first);
  }

  // Windows refuses to cut a file while a view of it is mapped, so this only
  // tells of a file that was shorter all along.
  bool Shrunk() const noexcept override {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(file_, &size) && static_cast<std::size_t>(size.QuadPart) < size_;
  }

 private:
  HANDLE section_;
  const void* view_;
  std::size_t size_;
  HANDLE file_;  // open while mapped, to see whether the file was cut
};

}  // namespace

std::unique_ptr<FileMapping> FileMapping::Map(const File& file, std::size_t size,
                                              SystemError& error) {
  const auto handle = reinterpret_cast<HANDLE>(file.NativeHandle());
  HANDLE section = ::CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (section == nullptr) {
    error = ErrorFromWin32(::GetLastError());
    return nullptr;
  }
  const void* view = ::MapViewOfFile(section, FILE_MAP_READ, 0, 0, size);
  if (view == nullptr) {
    error = ErrorFromWin32(::GetLastError());
    ::CloseHandle(section);
    return nullptr;
  }
  HANDLE own_file = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &own_file, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  return std::make_unique<Win32FileMapping>(section, view, size, own_file);
}

}  // namespace platform
