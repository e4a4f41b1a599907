// RapidJSON's DOM, in its full-precision and its default number mode.
#pragma once

#include <stdexcept>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace vantory_bench {

template <unsigned kParseFlags>
struct RapidJsonAdapter {
  // Only the full-precision flag set is named "rapidjson"; any other flag value is reported as
  // "rapidjson_default", which keeps the two aliases below apart in benchmark names.
  static constexpr const char* kName =
      kParseFlags == rapidjson::kParseFullPrecisionFlag ? "rapidjson" : "rapidjson_default";
  using Input = const std::string*;
  using Document = rapidjson::Document;

  static Input Prepare(const std::string& text) { return &text; }

  // Parses from pointer and size, so the text needs no terminating zero. On failure it throws a
  // runtime_error carrying RapidJSON's English message, which the benchmark bodies catch and turn
  // into a skipped benchmark.
  static Document Parse(Input input) {
    Document document;
    document.Parse<kParseFlags>(input->data(), input->size());
    if (document.HasParseError()) {
      throw std::runtime_error(std::string("RapidJSON: ") +
                               rapidjson::GetParseError_En(document.GetParseError()));
    }
    return document;
  }

  // The text stays in the writer's buffer: copying it out would bill RapidJSON
  // for work its callers need not do.
  static rapidjson::StringBuffer WriteCompact(const Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer;
  }

  // The requires clause gives only the full-precision adapter an indented writer, so a
  // HasIndentedWriter test finds none on RapidJsonDefault.
  static rapidjson::StringBuffer WriteIndented(const Document& document) requires(
      kParseFlags == rapidjson::kParseFullPrecisionFlag) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // Two spaces per level, the same width the nlohmann and ujson adapters ask for, so the
    // indented outputs are comparable in size.
    writer.SetIndent(' ', 2);
    document.Accept(writer);
    return buffer;
  }
};

using RapidJsonFullPrecision = RapidJsonAdapter<rapidjson::kParseFullPrecisionFlag>;
using RapidJsonDefault = RapidJsonAdapter<rapidjson::kParseDefaultFlags>;

}  // namespace vantory_bench
