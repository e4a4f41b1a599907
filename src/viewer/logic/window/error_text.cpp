// The text of the default error box.
#include "window/error_text.h"

#include <new>
#include <string>

#include "text/text_conversion.h"

namespace vantory {

QString ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text.push_back('.');
  }
  return FromDocumentText(text);
}

QString ErrorBoxText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return ErrorBoxText(kOutOfMemoryMessage);
  } catch (const std::exception& e) {
    return ErrorBoxText(std::string_view(e.what()));
  } catch (...) {
    return ErrorBoxText(std::string_view("Unknown exception"));
  }
}

}  // namespace vantory
