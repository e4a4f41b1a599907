// The library's exception classes: every failure of the JSON library is one of these.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace ujson {

// Base of every exception the library raises; carries the message text.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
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

// A syntax error. The 1-based position lives only inside the message:
// "message" LF CR " Error near character: " position.
class ParseException : public Exception {
 public:
  ParseException(std::string_view message, int32_t position);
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
