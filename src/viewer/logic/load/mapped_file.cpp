// Document files mapped read-only, with pages let go behind the parser.
#include "load/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "load/document_file.h"
#include "load/file_reasons.h"

namespace vantory {
namespace {

// A file cut short while mapped raises SIGBUS on a page past its new end. The
// mappings that may meet it are listed here, so that the handler can put a
// page of zeros there instead and let the parse fail on the NUL bytes.
struct GuardSlot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> hit{false};
};
constexpr int kGuardSlots = 16;
GuardSlot g_guard_slots[kGuardSlots];
struct sigaction g_previous_bus_action {};
std::uintptr_t g_page_size = 4096;

void OnBusError(int /*signal*/, siginfo_t* info, void* /*context*/) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardSlot& slot : g_guard_slots) {
    if (address < slot.begin.load() || address >= slot.end.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(g_page_size - 1));
    if (::mmap(page, g_page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      slot.hit.store(true);
      return;
    }
  }
  // Not one of ours: the fault repeats under the handler there was before.
  ::sigaction(SIGBUS, &g_previous_bus_action, nullptr);
}

void InstallBusGuard() {
  static const bool installed = [] {
    g_page_size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &g_previous_bus_action) == 0;
  }();
  (void)installed;
}

// A free slot for the range, or -1 when all are taken (the range goes unguarded).
int GuardRange(const void* begin, std::size_t size) {
  InstallBusGuard();
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  for (int i = 0; i < kGuardSlots; ++i) {
    std::uintptr_t free = 0;
    if (g_guard_slots[i].begin.compare_exchange_strong(free, start)) {
      g_guard_slots[i].hit.store(false);
      g_guard_slots[i].end.store(start + size);
      return i;
    }
  }
  return -1;
}

void ReleaseGuard(int slot) noexcept {
  if (slot < 0) return;
  g_guard_slots[slot].end.store(0);
  g_guard_slots[slot].begin.store(0);
}

MappedFileResult Failure(const QString& reason) { return {nullptr, reason}; }

}  // namespace

MappedFileResult MappedFile::Open(const QString& path) {
  const OpenedFile opened = OpenDocumentFile(path);
  if (!opened.failure.isEmpty()) return Failure(opened.failure);
  const FileDescriptor& file = *opened.descriptor;
  const std::size_t size = opened.size;

  std::unique_ptr<MappedFile> mapped(new MappedFile);
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Get(), 0);
  if (mapping == MAP_FAILED) {
    if (errno == ENOMEM) return Failure(SystemReason(errno));
    // A file system that cannot map files: read it instead.
    DocumentBytesResult read = ReadDocumentDescriptor(file.Get(), size);
    if (!read.Ok()) return Failure(read.failure);
    mapped->converted_ = std::move(read.bytes);
    mapped->bytes_ = mapped->converted_;
    return {std::move(mapped), {}};
  }
  mapped->mapping_ = mapping;
  mapped->fd_ = ::dup(file.Get());
  mapped->mapped_size_ = size;
  mapped->guard_slot_ = GuardRange(mapping, size);
  ::madvise(mapping, size, MADV_SEQUENTIAL);

  const std::string_view whole(static_cast<const char*>(mapping), size);
  if (const std::size_t start = PlainTextStart(whole); start != std::string_view::npos) {
    mapped->bytes_ = whole.substr(start);
  } else {
    DocumentBytesResult decoded = DecodeDocumentBytes(std::string(whole));
    if (mapped->Shrunk()) return Failure(ShrunkReason());
    mapped->Unmap();
    if (!decoded.Ok()) return Failure(decoded.failure);
    mapped->converted_ = std::move(decoded.bytes);
    mapped->bytes_ = mapped->converted_;
  }
  if (const QString reason = BinaryReason(mapped->bytes_); !reason.isEmpty()) {
    return Failure(reason);
  }
  if (mapped->Shrunk()) return Failure(ShrunkReason());
  return {std::move(mapped), {}};
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() noexcept {
  if (mapping_ == nullptr) return;
  ::munmap(mapping_, mapped_size_);
  // Kept until after the unmapping: a fault on its pages is still ours.
  ReleaseGuard(guard_slot_);
  guard_slot_ = -1;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  mapping_ = nullptr;
  mapped_size_ = 0;
}

bool MappedFile::Shrunk() const noexcept {
  if (guard_slot_ >= 0 && g_guard_slots[guard_slot_].hit.load()) return true;
  struct stat info {};
  return fd_ >= 0 && ::fstat(fd_, &info) == 0 &&
         static_cast<std::size_t>(info.st_size) < mapped_size_;
}

void MappedFile::ReleaseBefore(std::size_t offset) noexcept {
  if (mapping_ == nullptr) return;
  const auto* base = static_cast<const char*>(mapping_);
  const auto start = static_cast<std::size_t>(bytes_.data() - base);
  const std::size_t page = static_cast<std::size_t>(g_page_size);
  const std::size_t end = std::min(start + offset, mapped_size_) / page * page;
  if (end <= released_) return;
  ::madvise(const_cast<char*>(base) + released_, end - released_, MADV_DONTNEED);
  released_ = end;
}

ujson::ParseProgress MappedFile::ReleasingProgress(ujson::ParseProgress next) {
  return [this, next = std::move(next)](std::size_t done, std::size_t total) {
    // A little is kept behind the parser, which may look back at a token.
    constexpr std::size_t kKeptBehind = std::size_t{1} << 20;
    if (done > kKeptBehind) ReleaseBefore(done - kKeptBehind);
    return next ? next(done, total) : true;
  };
}

}  // namespace vantory
