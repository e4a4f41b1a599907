// nlohmann/json's DOM.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vantory_bench {

// Input is a pointer to the caller's text, so the string given to Prepare must outlive every Parse
// made from it.
struct NlohmannAdapter {
  static constexpr const char* kName = "nlohmann";
  using Input = const std::string*;
  using Document = nlohmann::json;

  static Input Prepare(const std::string& text) { return &text; }
  static Document Parse(Input input) { return nlohmann::json::parse(*input); }
  static std::string WriteCompact(const Document& document) { return document.dump(); }
  // dump(2) indents each nesting level by two spaces; dump() with no argument writes no whitespace
  // at all.
  static std::string WriteIndented(const Document& document) { return document.dump(2); }
};

}  // namespace vantory_bench
