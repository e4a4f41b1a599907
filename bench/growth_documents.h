// Generated documents whose size is a parameter, for the growth benchmarks.
#pragma once

#include <string>

namespace vantory_bench {

// Key of member i of ObjectDocument.
std::string GrowthKey(int index);

// {"member0":0,"member1":1,...}: one member per index, every key distinct.
const std::string& ObjectDocument(int members);

// {"numbers":[0,1.25,2,3.25,...]}: integers and doubles in turn.
const std::string& NumberArrayDocument(int items);
inline constexpr const char* kNumberArrayKey = "numbers";

// {"words":[1abc,2abc,...]}: bare words that start like numbers, so each one
// runs the whole number cascade before it becomes a string.
const std::string& BareWordDocument(int words);

}  // namespace vantory_bench
