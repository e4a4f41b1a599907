// Generated with fixed seeds, so every run parses the same bytes.
#include "small_documents.h"

#include <cstdio>
#include <random>

namespace vantory_bench {
namespace {

unsigned Below(std::mt19937& random, unsigned bound) {
  return static_cast<unsigned>(random() % bound);
}

void AppendEscape(std::string& text, unsigned unit) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", unit);
  text += escape;
}

// One character: mostly a BMP escape (CJK, Cyrillic), sometimes a surrogate
// pair (emoji), sometimes plain ASCII.
void AppendCharacter(std::string& text, std::mt19937& random) {
  const unsigned pick = Below(random, 100);
  if (pick < 70) {
    AppendEscape(text, 0x4e00 + Below(random, 0x5000));
  } else if (pick < 80) {
    AppendEscape(text, 0x0410 + Below(random, 0x40));
  } else if (pick < 88) {
    const unsigned code = 0x1f300 + Below(random, 0x300) - 0x10000;
    AppendEscape(text, 0xd800 + (code >> 10));
    AppendEscape(text, 0xdc00 + (code & 0x3ff));
  } else {
    text += static_cast<char>('a' + Below(random, 26));
  }
}

}  // namespace

std::string EscapedText() {
  std::mt19937 random(27);
  std::string text = "[";
  for (int item = 0; item < 20'000; ++item) {
    if (item > 0) text += ',';
    text += "{\"id\":";
    text += std::to_string(item);
    text += ",\"text\":\"";
    const int length = 20 + static_cast<int>(Below(random, 100));
    for (int i = 0; i < length; ++i) AppendCharacter(text, random);
    text += "\"}";
  }
  text += ']';
  return text;
}

std::string KeywordArray() {
  static constexpr const char* kKeywords[] = {"true", "false", "null"};
  std::mt19937 random(3);
  std::string text = "[";
  while (text.size() < 12'000) {
    if (text.size() > 1) text += ',';
    text += kKeywords[Below(random, 3)];
  }
  text += ']';
  return text;
}

std::string SmallRecord(std::size_t target_bytes) {
  static constexpr const char* kWords[] = {"name",    "enabled", "timeout", "path", "level",
                                           "retries", "host",    "mode",    "user", "tags"};
  std::mt19937 random(static_cast<unsigned>(target_bytes));
  std::string text = "{";
  int member = 0;
  while (text.size() + 24 < target_bytes) {
    if (member > 0) text += ',';
    text += '"';
    text += kWords[Below(random, 10)];
    text += std::to_string(member++);
    text += "\":";
    switch (Below(random, 5)) {
      case 0:
        text += "\"/usr/local/share/item\"";
        break;
      case 1:
        text += std::to_string(Below(random, 10000));
        break;
      case 2:
        text += Below(random, 2) ? "true" : "null";
        break;
      case 3:
        text += "{\"a\":1,\"b\":\"x\"}";
        break;
      default:
        text += "[1,2,3]";
        break;
    }
  }
  // A note fills the record up to the size asked for.
  const std::string note_start = member > 0 ? ",\"note\":\"" : "\"note\":\"";
  if (text.size() + note_start.size() + 2 <= target_bytes) {
    text += note_start;
    text.append(target_bytes - text.size() - 2, 'x');
    text += '"';
  }
  text += '}';
  return text;
}

}  // namespace vantory_bench
