// simdjson's DOM: the speed limit line. It has a compact writer but no indented one.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <simdjson.h>

namespace vantory_bench {

struct SimdJsonAdapter {
  static constexpr const char* kName = "simdjson";
  // simdjson reads past the end of the text, so it gets its own padded copy.
  using Input = std::shared_ptr<const simdjson::padded_string>;

  // A new parser per document, as every other library builds a new document;
  // the parser owns the document, and the root refers into it, so it stays put.
  struct Document {
    std::unique_ptr<simdjson::dom::parser> parser;
    simdjson::dom::element root;
  };

  static Input Prepare(const std::string& text) {
    return std::make_shared<const simdjson::padded_string>(text);
  }

  static Document Parse(const Input& input) {
    Document document{std::make_unique<simdjson::dom::parser>(), {}};
    const simdjson::error_code error = document.parser->parse(*input).get(document.root);
    if (error != simdjson::SUCCESS) {
      throw std::runtime_error(std::string("simdjson: ") + simdjson::error_message(error));
    }
    return document;
  }

  static std::string WriteCompact(const Document& document) {
    return simdjson::minify(document.root);
  }
};

}  // namespace vantory_bench
