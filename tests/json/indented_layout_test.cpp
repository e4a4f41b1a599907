// The indented layout's walk and the indented text written in pieces: both
// give exactly the bytes of AsIndentedText, and a walk taken in slices, one
// that skips counted containers and one that starts inside a value agree with
// the whole walk.
#include <gtest/gtest.h>
#include <ujson/ujson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ujson {
namespace {

struct Document {
  const char* description;
  std::string json;
};

std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + "1,2" +
         std::string(static_cast<std::size_t>(depth), ']');
}

std::string ManyMembers(int count) {
  std::string json = "{";
  for (int i = 0; i < count; ++i) {
    if (i > 0) json += ',';
    json += "\"k" + std::to_string(i) + R"(":[)" + std::to_string(i) + R"(,{"s":"abc","t":[]}])";
  }
  return json + "}";
}

std::vector<Document> Documents() {
  return {
      {"empty object", "{}"},
      {"empty array", "[]"},
      {"scalar", R"("text")"},
      {"one member stays on its line", R"({"a":{"b":[1]}})"},
      {"two members break lines", R"({"a":1,"b":2})"},
      {"one member holding two", R"({"a":{"b":1,"c":2}})"},
      {"one item holding two", R"({"a":[{"b":1,"c":2}],"d":3})"},
      {"absent items", "[1,,[,]]"},
      {"every kind",
       R"({"a":"x","b":["y",2],"c":{"d":1,"e":2.5},"f":true,"g":null,"h":{},"i":[]})"},
      {"empty key", R"({"":1,"x":{"":[]}})"},
      {"deep nesting", Nested(100'000)},
      {"many pieces", ManyMembers(20'000)},
  };
}

// The text as a producer of lines would build it from the walk's events.
std::string TextOfWalk(IndentedWalk& walk, int32_t step, int64_t base_indent) {
  std::string text;
  LayoutEvent event;
  while (walk.Next(event)) {
    switch (event.type) {
      case LayoutEvent::Type::kOpen:
        text += event.kind == ValueKind::kObject ? '{' : '[';
        break;
      case LayoutEvent::Type::kMember:
      case LayoutEvent::Type::kClose:
        if (event.new_line) {
          if (event.type == LayoutEvent::Type::kMember && event.index > 0) text += ',';
          text += "\r\n";
          const int64_t spaces = base_indent + event.level * step;
          if (spaces > 0) text.append(static_cast<std::size_t>(spaces), ' ');
        }
        if (event.type == LayoutEvent::Type::kClose) {
          text += event.kind == ValueKind::kObject ? '}' : ']';
        } else if (event.keyed) {
          text += TJSONObject::QuoteText(event.key) + ": ";
        }
        break;
      case LayoutEvent::Type::kValue:
        text += TJSONObject::IndentedValueText(event.value, step, 0);
        break;
    }
  }
  return text;
}

int64_t CountOf(const std::string& text, const std::string& part) {
  int64_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(IndentedLayout, StreamedTextAndTheWalkGiveTheIndentedText) {
  struct Layout {
    int32_t step;
    int32_t indent;
  };
  const Layout layouts[] = {{2, 0}, {0, 0}, {-3, 0}, {4, 6}};
  for (const Document& document : Documents()) {
    const auto parsed = TJSONDocument::Parse(document.json);
    const TZAbstractObject& root = parsed->Root();
    for (const Layout layout : layouts) {
      SCOPED_TRACE(std::string(document.description) + ", step " + std::to_string(layout.step) +
                   ", indent " + std::to_string(layout.indent));
      const std::string whole = TJSONObject::IndentedValueText(&root, layout.step, layout.indent);
      std::string streamed;
      std::size_t pieces = 0;
      EXPECT_TRUE(WriteIndentedText(
          &root, layout.step,
          [&](std::string_view piece) {
            streamed += piece;
            ++pieces;
            return true;
          },
          layout.indent));
      EXPECT_EQ(streamed, whole);
      if (whole.size() > (std::size_t{1} << 18)) {
        EXPECT_GT(pieces, 3u);
      }

      IndentedWalk walk(&root);
      EXPECT_EQ(TextOfWalk(walk, layout.step, layout.indent), whole);
      EXPECT_TRUE(walk.Done());
      EXPECT_EQ(walk.LineBreaks(), CountOf(whole, "\r\n"));
    }
  }
}

TEST(IndentedLayout, AStoppedSinkStopsTheStreamedText) {
  const auto parsed = TJSONDocument::Parse(ManyMembers(20'000));
  int calls = 0;
  EXPECT_FALSE(WriteIndentedText(&parsed->Root(), 2, [&calls](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

TEST(IndentedLayout, AbsentValueIsNull) {
  IndentedWalk walk(nullptr);
  EXPECT_EQ(TextOfWalk(walk, 2, 0), "null");
  std::string streamed;
  WriteIndentedText(nullptr, 2, [&](std::string_view piece) {
    streamed += piece;
    return true;
  });
  EXPECT_EQ(streamed, "null");
}

// What a walk reports, event by event, with where it stands.
std::string Trace(IndentedWalk& walk, int64_t events = INT64_MAX) {
  std::string trace;
  LayoutEvent event;
  while (events-- > 0 && walk.Next(event)) {
    trace += std::to_string(static_cast<int>(event.type)) + ":" + std::to_string(event.index) +
             ":" + std::to_string(event.level) + ":" + std::to_string(walk.LineBreaks()) + ":" +
             std::to_string(walk.Depth()) + " ";
  }
  return trace;
}

TEST(IndentedLayout, AWalkTakenInSlicesAgreesWithTheWholeWalk) {
  const auto parsed = TJSONDocument::Parse(
      R"({"a":[1,[2,3],{"b":{"c":[4,,5]}}],"d":{},"e":[[[6]]],"f":{"g":1,"h":[7,8]}})");
  IndentedWalk whole(&parsed->Root());
  const std::string expected = Trace(whole);
  for (int64_t slice = 1; slice <= 7; ++slice) {
    SCOPED_TRACE(slice);
    std::string sliced;
    auto walk = std::make_unique<IndentedWalk>(&parsed->Root());
    while (!walk->Done()) {
      sliced += Trace(*walk, slice);
      // Kept between slices as a caller keeps it between events.
      walk = std::make_unique<IndentedWalk>(*walk);
    }
    EXPECT_EQ(sliced, expected);
  }
}

TEST(IndentedLayout, SkippedContainersCountTheirLines) {
  const auto parsed = TJSONDocument::Parse(
      R"({"a":[1,{"b":[2,3]},[4]],"c":{"d":{"e":1,"f":2}},"g":[{"h":[5,6]}]})");
  const std::string text = TJSONObject::IndentedValueText(&parsed->Root(), 2, 0);
  // Every container below the root skipped with its own count of lines.
  IndentedWalk walk(&parsed->Root());
  LayoutEvent event;
  int skipped = 0;
  while (walk.Next(event)) {
    if (event.type == LayoutEvent::Type::kOpen && walk.Depth() > 1) {
      const std::string inner = TJSONObject::IndentedValueText(event.value, 2, 0);
      walk.SkipContainer(CountOf(inner, "\r\n") + 1);
      ++skipped;
    }
  }
  EXPECT_EQ(skipped, 3);
  EXPECT_EQ(walk.LineBreaks(), CountOf(text, "\r\n"));
}

TEST(IndentedLayout, AWalkEnteredInsideGivesTheRestOfTheText) {
  const auto parsed = TJSONDocument::Parse(R"({"a":1,"b":{"c":[2,3],"d":4},"e":5})");
  const auto& root = static_cast<const TJSONObject&>(parsed->Root());
  const std::string text = TJSONObject::IndentedValueText(&root, 2, 0);
  // Inside "b", at member "d": the walk goes on after the line break before it.
  IndentedWalk walk;
  walk.EnterAt(root, 2);
  walk.EnterAt(*root.ValueAt(1), 1);
  const std::string rest = TextOfWalk(walk, 2, 0);
  EXPECT_EQ(rest, ",\r\n    \"d\": 4\r\n  },\r\n  \"e\": 5\r\n}");
  EXPECT_TRUE(text.ends_with(rest));
  EXPECT_EQ(walk.LineBreaks(), 4);
}

}  // namespace
}  // namespace ujson
