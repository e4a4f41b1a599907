// A text that parses writes compact and indented text that both parse again
// and write back the same compact text; Clone agrees with them.
#include <optional>
#include <string>

#include "fuzz_checks.h"

namespace {

std::optional<std::string> CompactTextOf(std::string_view source) {
  try {
    return ujson::TJSONObject(source).AsText();
  } catch (const ujson::ParseException&) {
  } catch (const ujson::EConvertError&) {
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source = fuzz::AsText(data, size);
  for (ujson::CodePage code_page : fuzz::kCodePages) {
    ujson::SetActiveCodePage(code_page);
    std::optional<ujson::TJSONObject> document;
    try {
      document.emplace(source);
    } catch (const ujson::ParseException&) {
      return 0;
    } catch (const ujson::EConvertError&) {
      return 0;
    }
    // Numbers are written so that they read back unchanged, the largest
    // doubles and integers of any length included.
    const std::string compact = document->AsText();

    const std::optional<std::string> from_compact = CompactTextOf(compact);
    fuzz::Require(from_compact.has_value(), "compact text does not parse");
    fuzz::Require(*from_compact == compact, "compact text reads back differently");

    for (int32_t step : {2, 0}) {
      const std::optional<std::string> from_indented =
          CompactTextOf(document->AsIndentedText(step));
      fuzz::Require(from_indented.has_value(), "indented text does not parse");
      fuzz::Require(*from_indented == compact, "indented text reads back differently");
    }

    fuzz::Require(document->Clone()->AsText() == compact, "clone differs from the original");
  }
  return 0;
}
