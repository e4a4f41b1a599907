// Sets the library's active code page for one scope and restores it after.
#pragma once

#include <ujson/code_page.h>

namespace ujson {

class CodePageScope {
 public:
  explicit CodePageScope(CodePage code_page) : saved_(ActiveCodePage()) {
    SetActiveCodePage(code_page);
  }
  ~CodePageScope() { SetActiveCodePage(saved_); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;

 private:
  CodePage saved_;
};

}  // namespace ujson
