// Finding text in an indexed document, one bounded slice of its text at a time.
#include "find/indexed_search.h"

#include <ujson/code_page.h>
#include <ujson/values.h>

#include <algorithm>
#include <utility>

#include "text/text_conversion.h"

namespace vantory {
namespace {

using Kind = ujson::IndexedToken::Kind;

// An integer the list shows with exactly the digits written: fits 32 bits
// (nine digits at most, to stay clear of the edge) and is not "-0".
bool ShowsAsWritten(std::string_view number) {
  const std::string_view digits = number.substr(number.starts_with('-') ? 1 : 0);
  if (digits.empty() || digits.size() > 9 || number == "-0") return false;
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

IndexedSearch::IndexedSearch(const IndexedDocument& document, ValueMatcher matcher)
    : document_(document),
      matcher_(std::move(matcher)),
      tokens_(document.Index().Text()),
      pages_(document.Paging()),
      utf8_(ujson::ActiveCodePage() == ujson::CodePage::kUtf8) {
  const TextMatcher& text = matcher_.Text();
  if (text.MatchesNothing()) done_ = true;
  // Every character the list may show in a number, whatever its form.
  numbers_may_match_ =
      text.MayMatchWithin("0123456789+-.eE" + ToDocumentText(matcher_.Format().DecimalSeparator()));
  true_matches_ = matcher_.Matches(ujson::JsonTrue);
  false_matches_ = matcher_.Matches(ujson::JsonFalse);
  null_matches_ = matcher_.Matches(ujson::JsonNull);
  if (done_ || numbers_may_match_ || true_matches_ || false_matches_ || null_matches_) return;
  // Strings alone can match: their bytes are searched instead of every token.
  if (const std::optional<PlainNeedle> plain = text.Plain();
      plain && ujson::IndexedFind::Findable(plain->bytes)) {
    find_.emplace(document.Index().Text(), plain->bytes, plain->ignore_ascii_case);
  }
}

bool IndexedSearch::Step(int64_t budget) {
  if (done_) return true;
  if (find_) {
    StepBytes(budget);
  } else {
    StepTokens(budget);
  }
  return done_;
}

void IndexedSearch::StepTokens(int64_t budget) {
  ujson::IndexedToken token;
  for (; budget > 0; --budget) {
    // Often enough for the paging hints to keep up with a long step (Finish).
    if (budget % 1024 == 0) pages_.At(tokens_.Position());
    if (!tokens_.Next(token)) {
      done_ = true;
      return;
    }
    if (Matches(token)) AddHit(token.offset, token.kind == Kind::kKey);
  }
}

void IndexedSearch::StepBytes(int64_t budget) {
  // In stretches, for the paging hints to keep up with a long step (Finish).
  constexpr std::size_t kStretch = std::size_t{1} << 20;
  std::size_t left = 0;
  if (budget > INT64_MAX / kBytesPerStep) {
    left = SIZE_MAX;
  } else if (budget > 0) {
    left = static_cast<std::size_t>(budget * kBytesPerStep);
  }
  while (!done_ && left > 0) {
    const std::size_t bytes = std::min(left, kStretch);
    left -= bytes;
    pages_.At(find_->Position());
    found_.clear();
    done_ = find_->Scan(bytes, found_);
    for (const ujson::FoundString& string : found_) {
      // A string whose escapes may write the needle is read as the library reads it.
      if (!string.escaped || matcher_.Text().Matches(document_.Index().Key({string.offset, {}})))
        AddHit(string.offset, string.key);
    }
  }
}

bool IndexedSearch::Matches(const ujson::IndexedToken& token) const {
  switch (token.kind) {
    case Kind::kKey:
    case Kind::kString:
      return StringMatches(token);
    case Kind::kNumber:
      return numbers_may_match_ && NumberMatches(token);
    case Kind::kTrue:
      return true_matches_;
    case Kind::kFalse:
      return false_matches_;
    case Kind::kNull:
      return null_matches_;
  }
  return false;
}

bool IndexedSearch::StringMatches(const ujson::IndexedToken& token) const {
  // Most strings are the library's bytes as written; the rest are read as
  // the library reads them (escapes resolved, another code page).
  if (!token.escaped && (utf8_ || ujson::IsAsciiText(token.text)))
    return matcher_.Text().Matches(token.text);
  return matcher_.Text().Matches(document_.Index().Key({token.offset, {}}));
}

bool IndexedSearch::NumberMatches(const ujson::IndexedToken& token) const {
  if (ShowsAsWritten(token.text)) return matcher_.Text().Matches(token.text);
  const std::unique_ptr<ujson::TJSONDocument> read =
      document_.Index().ReadValue(ujson::IndexedNode{token.offset});
  return matcher_.Matches(&read->Root());
}

SearchMatch IndexedSearch::Match(int64_t index) const {
  const uint64_t hit = hits_[static_cast<std::size_t>(index)];
  const std::size_t offset = hit / 2;
  SearchMatch match;
  match.part = hit % 2 == 1 ? MatchPart::kKey : MatchPart::kValue;
  for (const ujson::IndexedStep& step : document_.Index().PathTo(offset)) {
    const ValueHandle container = IndexedDocument::HandleOf(step.container);
    const ChildRef child{step.index, IndexedDocument::HandleOf(step.member.value), step.member.key};
    const bool member = step.member.key != ujson::IndexedMember::kNoKey;
    match.path.push_back(
        {static_cast<int32_t>(step.index), member, member ? document_.Key(container, child) : ""});
  }
  return match;
}

}  // namespace vantory
