// Helpers shared by the library tests: exception messages and syntax errors.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <ujson/exceptions.h>
#include <ujson/json_object.h>

#include "common/code_page_scope.h"

namespace ujson {

// The message of the E that action raises; a failure when it raises nothing.
// An exception of another class escapes and fails the test.
template <typename E = Exception, typename Action>
std::string MessageOf(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const E& error) {
    return error.Message();
  }
  ADD_FAILURE() << "no exception raised";
  return "<no exception>";
}

template <typename E, typename Action>
void ExpectError(Action&& action, std::string_view message) {
  EXPECT_EQ(MessageOf<E>(std::forward<Action>(action)), message);
}

// A ParseException's message: the text with the position appended.
inline std::string ParseMessage(std::string_view text, int32_t position) {
  return std::string(text) + "\n\r Error near character: " + std::to_string(position);
}

// The full message of a syntax error at a 1-based position of source.
inline std::string ParseErrorText(std::string_view source, std::string_view message,
                                  int32_t position) {
  std::string text(message);
  text.append(" at character ").append(std::to_string(position));
  text.append(" of ").append(source).append(" near: ");
  if (position >= 1 && static_cast<size_t>(position) <= source.size()) {
    text.append(source.substr(static_cast<size_t>(position) - 1, 10));
  }
  return ParseMessage(text, position);
}

// The message of the ParseException the text raises, or nothing for a document.
// Any other exception escapes and fails the test.
inline std::optional<std::string> ParseFailure(std::string_view text) {
  try {
    TJSONObject document(text);
    return std::nullopt;
  } catch (const ParseException& error) {
    return error.Message();
  }
}

inline void ExpectParseError(std::string_view text, std::string_view message, int32_t position) {
  const std::optional<std::string> failure = ParseFailure(text);
  ASSERT_TRUE(failure.has_value()) << "parsed without error";
  // Huge sources make huge messages: compare without printing them.
  EXPECT_TRUE(*failure == ParseErrorText(text, message, position))
      << "expected " << message << " at " << position << ", got: " << failure->substr(0, 200);
}

}  // namespace ujson
