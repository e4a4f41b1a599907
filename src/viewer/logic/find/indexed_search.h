// Finding text in an indexed document by reading its text in turn: keys and
// scalars are matched where they stand, and a match's path is found from its
// byte only when the match is gone to.
#pragma once

#include <ujson/indexed_find.h>
#include <ujson/indexed_tokens.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "document/indexed_document.h"
#include "document/sequential_pages.h"
#include "find/document_search.h"
#include "find/text_matcher.h"

namespace vantory {

// Matches as a walk of the same document parsed finds them, in the same
// order; each costs eight bytes until it is gone to.
//
// A needle that only strings can hold, and that matches by its bytes, is
// looked for in the text's bytes (IndexedFind), a unit of Step's budget being
// kBytesPerStep bytes; any other search reads the text token by token, a unit
// being a token.
class IndexedSearch final : public DocumentSearch {
 public:
  IndexedSearch(const IndexedDocument& document, ValueMatcher matcher);

  // Whether this search looks for the needle by its bytes.
  bool FindsByBytes() const noexcept { return find_.has_value(); }
  static constexpr int64_t kBytesPerStep = 16;

  bool Step(int64_t budget) override;
  bool Done() const noexcept override { return done_; }
  int64_t Count() const noexcept override { return static_cast<int64_t>(hits_.size()); }
  SearchMatch Match(int64_t index) const override;

 private:
  void StepTokens(int64_t budget);
  void StepBytes(int64_t budget);
  void AddHit(std::size_t offset, bool key) { hits_.push_back(offset * 2 + (key ? 1 : 0)); }
  bool Matches(const ujson::IndexedToken& token) const;
  bool StringMatches(const ujson::IndexedToken& token) const;
  bool NumberMatches(const ujson::IndexedToken& token) const;

  const IndexedDocument& document_;
  ValueMatcher matcher_;
  ujson::IndexedTokens tokens_;
  std::optional<ujson::IndexedFind> find_;
  std::vector<ujson::FoundString> found_;  // one step's, reused
  SequentialPages pages_;
  bool done_ = false;
  // Strings whose bytes are the library's as they stand.
  bool utf8_ = true;
  // Whether the needle could be in a number's text at all, and whether each
  // keyword matches (the same for every one of them).
  bool numbers_may_match_ = true;
  bool true_matches_ = false;
  bool false_matches_ = false;
  bool null_matches_ = false;
  // Each match's byte, doubled, plus one for a key.
  std::deque<uint64_t> hits_;
};

}  // namespace vantory
