// Nesting is bounded by memory only: a million levels parse, write, fail and
// release on the default stack.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <ujson/exceptions.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include "test_support.h"

namespace ujson {
namespace {

// A million levels per shape, so the Arrays text holds 1,000,000 '[' and 1,000,000 ']' around its
// inner 1.
constexpr int kDepth = 1'000'000;

// Reserving the full size first means the loop never reallocates; "{\"a\":" repeated a million
// times reserves 5,000,000 bytes.
std::string Repeat(std::string_view part, int times) {
  std::string text;
  text.reserve(part.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// {"a": open^depth inner close^depth}
std::string Nested(std::string_view open, std::string_view inner, std::string_view close) {
  return "{\"a\":" + Repeat(open, kDepth) + std::string(inner) + Repeat(close, kDepth) + "}";
}

struct Shape {
  const char* name;
  const char* open;
  const char* inner;
  const char* close;
};

class DeepNesting : public testing::TestWithParam<Shape> {};

TEST_P(DeepNesting, ParsesWritesAndReleases) {
  const Shape& shape = GetParam();
  const std::string text = Nested(shape.open, shape.inner, shape.close);
  auto object = std::make_unique<TJSONObject>(std::string_view(text));
  ASSERT_EQ(object->Count(), 1);
  // EXPECT_TRUE compares without gtest printing both multi-megabyte strings on a mismatch; the
  // texts have no whitespace, so the compact output must equal the input.
  EXPECT_TRUE(object->AsText() == text);
  const std::string indented = object->AsIndentedText(2);
  EXPECT_GT(indented.size(), text.size());
  EXPECT_EQ(indented.substr(0, 6), "{\"a\": ");
  // Releasing explicitly makes freeing the million-level tree part of the test body.
  object.reset();
}

TEST_P(DeepNesting, UnclosedReportsTheEndAndReleases) {
  const Shape& shape = GetParam();
  // Every opening part ends where a value is expected.
  const std::string text = "{\"a\":" + Repeat(shape.open, kDepth);
  // The expected position is one past the text's length; for Arrays that is 5 + 1,000,000 + 1 =
  // 1,000,006.
  ExpectParseError(text, "Missing value.", static_cast<int32_t>(text.size()) + 1);
}

// The name generator gives test names such as Shapes/DeepNesting.ParsesWritesAndReleases/Arrays.
INSTANTIATE_TEST_SUITE_P(Shapes, DeepNesting,
                         testing::Values(Shape{"Arrays", "[", "1", "]"},
                                         Shape{"Objects", "{\"a\":", "1", "}"},
                                         Shape{"Mixed", "[{\"a\":", "[]", "}]"}),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

}  // namespace
}  // namespace ujson
