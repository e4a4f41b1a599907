// The compact text written in pieces: the same bytes as the whole text, in
// bounded pieces, and a sink that stops the writing stops it.
#include <gtest/gtest.h>
#include <ujson/ujson.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Pieces(const ujson::TZAbstractObject* value, bool* finished = nullptr) {
  std::vector<std::string> pieces;
  const bool done = ujson::WriteCompactText(value, [&pieces](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  });
  if (finished != nullptr) *finished = done;
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

TEST(TextOutput, SmallValuesComeInOnePiece) {
  const auto document = ujson::TJSONDocument::Parse(R"({"a": [1, 2.5, "x\ty"], "b": {}})");
  bool finished = false;
  const std::vector<std::string> pieces = Pieces(&document->Root(), &finished);
  EXPECT_TRUE(finished);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], R"({"a":[1,2.5,"x\ty"],"b":{}})");
  EXPECT_EQ(Joined(Pieces(nullptr)), "null");
  const auto text = ujson::TJSONDocument::Parse(R"("quoted")");
  EXPECT_EQ(Joined(Pieces(&text->Root())), R"("quoted")");
}

TEST(TextOutput, LargeValuesComeInBoundedPiecesThatMakeTheWholeText) {
  std::string json = "[";
  for (int i = 0; i < 50000; ++i) {
    if (i > 0) json += ',';
    json.append(R"({"k":)").append(std::to_string(i)).append(R"(,"s":"abc"})");
  }
  json.append(R"(,")").append(200000, 'z').append(R"("])");
  const auto document = ujson::TJSONDocument::Parse(json);
  const std::vector<std::string> pieces = Pieces(&document->Root());
  ASSERT_GT(pieces.size(), 10u);
  // Only the piece that holds the long string is longer than about 64 KB.
  for (const std::string& piece : pieces) {
    if (piece.find("zzzz") == std::string::npos) {
      EXPECT_LT(piece.size(), 70000u);
    }
  }
  EXPECT_EQ(Joined(pieces), ujson::TJSONObject::ValueText(&document->Root()));
}

TEST(TextOutput, ASinkThatStopsStopsTheWriting) {
  std::string json = "[";
  for (int i = 0; i < 100000; ++i) json += (i > 0 ? ",\"item\"" : "\"item\"");
  json += "]";
  const auto document = ujson::TJSONDocument::Parse(json);
  int calls = 0;
  EXPECT_FALSE(ujson::WriteCompactText(&document->Root(), [&calls](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

}  // namespace
