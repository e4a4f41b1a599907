// A generated JSON object of a chosen number of root members.
#include "large_document.h"

#include <charconv>

namespace vantory::bench {
namespace {

// Formats into a 16-byte stack buffer, which is enough for any int32_t (at most 11 characters,
// sign included), and appends only the characters to_chars wrote.
void AppendNumber(std::string& out, int32_t value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Writes a quoted key and its colon, such as "item0": for prefix item and i 0.
void AppendKey(std::string& out, const char* prefix, int32_t i) {
  out += '"';
  out += prefix;
  AppendNumber(out, i);
  out += "\":";
}

}  // namespace

std::string LargeDocument(int32_t root_members) {
  std::string out;
  // Reserves about 100 bytes a member plus room for the braces, as an estimate.
  out.reserve(static_cast<std::size_t>(root_members) * 100 + 16);
  out += "{\n";
  for (int32_t i = 0; i < root_members; ++i) {
    // The four member kinds cycle with i, so the key's prefix and its number together keep every
    // key distinct: item0, list1, text2, real3, item4.
    switch (i % 4) {
      case 0:
        AppendKey(out, "item", i);
        out += "{\"id\":";
        AppendNumber(out, i);
        out += ",\"name\":\"name ";
        AppendNumber(out, i);
        out +=
            "\",\"ratio\":1.25,\"valid\":true,\"tags\":[\"alpha\",\"beta\",{\"deep\":true}],"
            "\"child\":{\"y\":[1,2,3],\"z\":null}}";
        break;
      case 1:
        AppendKey(out, "list", i);
        out +=
            "[1,2.5,\"three\",{\"key\":\"value\",\"n\":null,\"when\":\"2024-01-01\"},[null,false,3]"
            ",-7,1e10]";
        break;
      case 2:
        AppendKey(out, "text", i);
        out += "\"a string value of a few more words than most, with the number ";
        AppendNumber(out, i);
        out += "\"";
        break;
      default:
        AppendKey(out, "real", i);
        out += "123456.789012";
        break;
    }
    // Every member but the last is followed by a comma, and each ends its own line. A count of 0
    // gives just "{\n}\n".
    out += i + 1 < root_members ? ",\n" : "\n";
  }
  out += "}\n";
  return out;
}

}  // namespace vantory::bench
