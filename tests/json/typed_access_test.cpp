// Typed access to values: AsObject, AsArray, As<T>, and children by position.
#include <gtest/gtest.h>

#include <ujson/children.h>
#include <ujson/json_document.h>
#include <ujson/values.h>

namespace ujson {
namespace {

TEST(TypedAccess, EachValueAnswersOnlyForItsOwnClass) {
  const auto document = TJSONDocument::Parse(R"([{"a":1}, [2], "s", 3, 4.5, true, null])");
  const TJSONArray& items = *document->Root().AsArray();
  const TZAbstractObject& object = items.Fetch(0);
  const TZAbstractObject& array = items.Fetch(1);
  EXPECT_EQ(object.AsObject()->Count(), 1);
  EXPECT_EQ(object.AsArray(), nullptr);
  EXPECT_EQ(array.AsArray()->FetchInteger(0), 2);
  EXPECT_EQ(array.AsObject(), nullptr);
  EXPECT_EQ(items.Fetch(2).As<String>()->Value(), "s");
  EXPECT_EQ(items.Fetch(2).As<Number>(), nullptr);
  EXPECT_EQ(items.Fetch(3).As<Integer>()->Value(), 3);
  EXPECT_EQ(items.Fetch(3).As<Number>()->AsDouble(), 3.0);
  EXPECT_EQ(items.Fetch(3).As<Double>(), nullptr);
  EXPECT_EQ(items.Fetch(4).As<Double>()->Value(), 4.5);
  EXPECT_EQ(items.Fetch(4).As<Number>()->AsInteger(), 4);
  EXPECT_TRUE(items.Fetch(5).As<Boolean>()->Value());
  EXPECT_NE(items.Fetch(6).As<Null>(), nullptr);
  EXPECT_EQ(items.Fetch(6).As<TJSONObject>(), nullptr);
}

TEST(TypedAccess, ChildrenByPositionForEveryKind) {
  const auto document = TJSONDocument::Parse(R"([{"a":1,"A":2}, [7,,8], "s"])");
  const TZAbstractObject& root = document->Root();
  ASSERT_EQ(ChildCount(root), 3);
  const TZAbstractObject& object = *ChildAt(root, 0);
  EXPECT_EQ(ChildCount(object), 2);
  EXPECT_EQ(ChildAt(object, 1)->AsText(), "2");  // each member's own value
  const TZAbstractObject& array = *ChildAt(root, 1);
  EXPECT_EQ(ChildCount(array), 3);
  EXPECT_EQ(ChildAt(array, 1), nullptr);  // a left-out item
  EXPECT_EQ(ChildAt(array, 3), nullptr);
  EXPECT_EQ(ChildAt(array, -1), nullptr);
  EXPECT_EQ(ChildCount(*ChildAt(root, 2)), 0);
  EXPECT_EQ(ChildAt(*ChildAt(root, 2), 0), nullptr);
}

}  // namespace
}  // namespace ujson
