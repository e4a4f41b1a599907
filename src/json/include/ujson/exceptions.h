// The library's exception classes: every failure of the JSON library is one of these.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace ujson {

// Base of every exception the library raises; carries the message text and,
// when it arose while a text was read, the 1-based position it arose at.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  // 0 when unknown.
  int32_t Position() const noexcept { return position_; }
  void SetPosition(int32_t position) noexcept { position_ = position; }

 private:
  std::string message_;
  int32_t position_ = 0;
};

class ClassCastException : public Exception {
 public:
  using Exception::Exception;
};

class NoSuchElementException : public Exception {
 public:
  using Exception::Exception;
};

class NumberFormatException : public Exception {
 public:
  using Exception::Exception;
};

class NullPointerException : public Exception {
 public:
  using Exception::Exception;
};

// Spelled so on purpose: callers catch it by this name.
class NotImplmentedFeature : public Exception {
 public:
  using Exception::Exception;
};

// A syntax error. Its message is "message" LF CR " Error near character: "
// position; the parts of a parser's message are also kept apart.
class ParseException : public Exception {
 public:
  ParseException(std::string_view message, int32_t position);
  // A parser's error: the composed message with its reason (the syntax
  // message alone) and the excerpt of the text at the position.
  ParseException(std::string_view message, int32_t position, std::string reason,
                 std::string excerpt);

  // The message's text before " at character".
  const std::string& Reason() const noexcept { return reason_; }
  // Up to ten characters of the text from the position on.
  const std::string& Excerpt() const noexcept { return excerpt_; }

 private:
  std::string reason_;
  std::string excerpt_;
};

// A parse stopped by its progress callback.
class ParseCancelled : public Exception {
 public:
  ParseCancelled() : Exception("Parse cancelled") {}
};

// Conversion errors of the number text rules.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EOverflow : public Exception {
 public:
  EOverflow() : Exception("Floating point overflow") {}
};

class EInvalidOp : public Exception {
 public:
  EInvalidOp() : Exception("Invalid floating point operation") {}
};

}  // namespace ujson
