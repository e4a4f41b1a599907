// Any bytes as a text to index: the index either stops, or agrees with the
// full parse of the same text on every node, and so do the texts written from
// it; built on two threads, it ends the same way. The first byte picks how dense
// the index is, so that recorded containers and checkpoints are reached on
// small inputs too.
#include <string>

#include "fuzz_checks.h"
#include "index_agreement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ujson::JsonIndexOptions options;
  options.checkpoint_step = 1 + data[0] % 8;
  options.smallest_recorded = data[0] / 8;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  const ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, options);
  // Split across two threads wherever a line break allows: the same ending.
  ujson::JsonIndexOptions split = options;
  split.threads = 2;
  split.parallel_from = 0;
  const ujson::JsonIndexOutcome two = ujson::JsonIndex::Build(text, split);
  fuzz::Require(two.stop == outcome.stop && two.stop_offset == outcome.stop_offset,
                "two threads end otherwise than one");
  if (two.index) {
    const auto document = ujson::TJSONDocument::Parse(text);
    fuzz::Require(ujson::testing::IndexDisagreement(*two.index, *document).empty(),
                  "the index of two threads and the full parse disagree");
  }
  if (!outcome.index) {
    fuzz::Require(outcome.stop == ujson::JsonIndexOutcome::Stop::kNotStrict,
                  "a small text stopped for a reason other than not being strict");
    fuzz::Require(outcome.stop_offset <= text.size(), "stop offset beyond the text");
    return 0;
  }
  std::unique_ptr<ujson::TJSONDocument> document;
  try {
    document = ujson::TJSONDocument::Parse(text);
  } catch (const ujson::Exception&) {
    fuzz::Require(false, "the index accepted a text the full parse rejects");
  }
  fuzz::Require(ujson::testing::IndexDisagreement(*outcome.index, *document).empty(),
                "the index and the full parse disagree");
  // Every node's text is written whole: bounded, as that is quadratic in depth.
  constexpr std::size_t kLongestWrittenPerNode = 4096;
  if (text.size() <= kLongestWrittenPerNode) {
    fuzz::Require(ujson::testing::WriterDisagreement(*outcome.index, *document).empty(),
                  "text written from the index differs from the library writers' text");
  }
  return 0;
}
