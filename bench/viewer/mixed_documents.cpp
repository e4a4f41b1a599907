// Generated documents of mixed shape.
#include "mixed_documents.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace vantory::bench {
namespace {

// The first array always has this many items, whatever the target, so a small target still gets
// the whole array.
constexpr int kItems = 1000000;
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// Buffers text and writes it to the file a megabyte at a time.
class DocumentWriter {
 public:
  explicit DocumentWriter(std::FILE* file) : file_(file) {}
  // Flushes only once the buffer reaches kFlushBytes, so one flush can hold a little more than a
  // megabyte.
  void Put(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  // Returns whether fwrite took the whole buffer. written_ grows by the buffer's size either way,
  // and the buffer is emptied.
  bool Flush() {
    written_ += buffer_.size();
    const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
    return ok;
  }
  // Counts bytes already flushed plus those still buffered. WriteMixedDocument compares this
  // against its target.
  std::size_t Size() const noexcept { return written_ + buffer_.size(); }

 private:
  std::FILE* file_;
  std::string buffer_;
  std::size_t written_ = 0;
};

// Deterministic, so every run measures the same document.
class Random {
 public:
  // A 64-bit linear congruential step whose result is the state's top 31 bits. The fixed seed
  // below makes every run produce the same sequence.
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // Modulo of n, so n must be above zero.
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint64_t state_ = 42;
};

// Appends the decimal text of n.
void AppendNumber(std::string& text, uint64_t n) { text.append(std::to_string(n)); }

// index % 3 picks the item's kind: 3 becomes 3, 4 becomes "item 4", and 5 becomes
// {"id":5,"ok":true}.
void AppendItem(std::string& text, int index) {
  switch (index % 3) {
    case 0:
      AppendNumber(text, static_cast<uint64_t>(index));
      return;
    case 1:
      text.append("\"item ");
      AppendNumber(text, static_cast<uint64_t>(index));
      text.append("\"");
      return;
    default:
      text.append("{\"id\":");
      AppendNumber(text, static_cast<uint64_t>(index));
      text.append(",\"ok\":true}");
  }
}

void AppendLongText(std::string& text, Random& random) {
  // Between 200 and 599 words. Each 13th word holds an escaped \n, so the string's JSON text spans
  // no real line break.
  const uint32_t words = 200 + random.Below(400);
  text.append("\"");
  for (uint32_t i = 0; i < words; ++i) text.append(i % 13 == 12 ? "line\\nbreak " : "lorem ipsum ");
  text.append("\"");
}

// Ten levels of objects and arrays down to one value.
void AppendDeepPath(std::string& text, int index) {
  for (int level = 0; level < 10; ++level) {
    // Levels 2, 5 and 8 open arrays and the rest open objects keyed "levelN". The closing loop
    // runs backwards through the same test to match them.
    if (level % 3 == 2) {
      text.append("[");
    } else {
      text.append("{\"level");
      AppendNumber(text, static_cast<uint64_t>(level));
      text.append("\":");
    }
  }
  AppendNumber(text, static_cast<uint64_t>(index));
  for (int level = 9; level >= 0; --level) text.append(level % 3 == 2 ? "]" : "}");
}

void AppendRecord(std::string& text, int index, Random& random, RecordExtras extras) {
  static constexpr const char* kWords[] = {"anchor", "basket", "cable", "amber",
                                           "drill",  "eagle",  "flint", "garnet"};
  text.append("{\"id\":");
  AppendNumber(text, static_cast<uint64_t>(index));
  // The price is a whole part of 0 to 99, then a fraction of 10 to 99, as in 42.17. The name then
  // takes a word, a space and the number appended below.
  if (extras == RecordExtras::kPriceAndWordName) {
    text.append(",\"price\":");
    AppendNumber(text, random.Below(100));
    text.append(".");
    AppendNumber(text, 10 + random.Below(90));
    text.append(",\"name\":\"").append(kWords[random.Below(std::size(kWords))]).append(" ");
  } else {
    text.append(",\"name\":\"record ");
  }
  AppendNumber(text, random.Below(100000));
  text.append("\",\"score\":");
  AppendNumber(text, random.Below(100000));
  text.append(".25,\"active\":").append(random.Below(2) ? "true" : "false");
  text.append(",\"parent\":null,\"tags\":[\"red\",\"green\",\"blue\"],\"point\":{\"x\":");
  AppendNumber(text, random.Below(1000));
  text.append(",\"y\":-");
  AppendNumber(text, random.Below(1000));
  text.append(",\"z\":0.5},\"matrix\":[[1,2,3],[4,5,6],[]]");
  // Every 20th record gets a long note and every 10th a deep path, so record 0 gets both.
  if (index % 20 == 0) {
    text.append(",\"note\":");
    AppendLongText(text, random);
  }
  if (index % 10 == 0) {
    text.append(",\"path\":");
    AppendDeepPath(text, index);
  }
  text.append("}");
}

}  // namespace

std::size_t WriteMixedDocument(const std::string& path, std::size_t target_bytes,
                               RecordExtras extras) {
  // The file is closed by the unique_ptr on every return.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             &std::fclose);
  if (!file) return 0;
  DocumentWriter out(file.get());
  Random random;
  std::string text = "{\"title\":\"mixed\",\"version\":3,\"items\":[";
  for (int i = 0; i < kItems; ++i) {
    if (i > 0) text.append(",");
    AppendItem(text, i);
    out.Put(text);
    text.clear();
  }
  out.Put("],\n\"records\":[\n");
  // Records are added until written plus buffered bytes reach the target. The result overshoots by
  // up to one record plus the closing text.
  for (int i = 0; out.Size() < target_bytes; ++i) {
    if (i > 0) text.append(",\n");
    AppendRecord(text, i, random, extras);
    out.Put(text);
    text.clear();
  }
  out.Put("\n]}\n");
  // The final flush writes what remains, and the result is 0 when that write falls short.
  if (!out.Flush()) return 0;
  return out.Size();
}

}  // namespace vantory::bench
