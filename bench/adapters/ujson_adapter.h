// Vantory's own library as the benchmarks drive it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <ujson/ujson.h>

namespace vantory_bench {

struct UjsonAdapter {
  static constexpr const char* kName = "ujson";
  using Input = std::string_view;
  // The whole-document entry point: any value at the top, as the viewer reads it.
  using Document = std::unique_ptr<ujson::TJSONDocument>;

  static Input Prepare(const std::string& text) { return text; }
  static Document Parse(Input input) { return ujson::TJSONDocument::Parse(input); }
  static std::string WriteCompact(const Document& document) { return document->AsText(); }
  static std::string WriteIndented(const Document& document) { return document->AsIndentedText(2); }
};

}  // namespace vantory_bench
