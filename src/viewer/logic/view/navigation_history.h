// The places a user went to in one document, for going back and forward.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/document_path.h"

namespace vantory {

class NavigationHistory {
 public:
  // Oldest places are dropped beyond this many.
  static constexpr std::size_t kLongest = 1000;

  // Goes to path: drops the places ahead, unless path is the current place.
  void Visit(std::span<const PathStep> path);
  // The current place moved on to path (a followed file's last item): it
  // takes the current place's room rather than adding one.
  void MoveCurrent(std::span<const PathStep> path);
  // Step back or forward; the place reached, or nothing at either end.
  // Its keys point into the history and hold until the history next changes.
  std::optional<DocumentPath> Back();
  std::optional<DocumentPath> Forward();
  bool CanGoBack() const { return current_ > 0; }
  bool CanGoForward() const { return current_ + 1 < places_.size(); }
  // The current place, or nothing before the first visit; keys as for Back.
  std::optional<DocumentPath> Current() const;

  // Forgets every place (a new document).
  void Clear();
  // After a reload: keeps the places for which place_now gives a path, as that
  // path (a member may have moved to another position), merging places that
  // became neighbours and equal; the current place stays, or moves to the
  // nearest kept place before it, or else after it.
  using PlaceNow = std::function<std::optional<DocumentPath>(std::span<const PathStep>)>;
  void Retain(const PlaceNow& place_now);

 private:
  // A path that owns its keys, so that it outlives the document it came from.
  struct OwnedStep {
    int32_t index = 0;
    bool member = false;
    std::string key;
    bool operator==(const OwnedStep&) const = default;
  };
  using Place = std::vector<OwnedStep>;

  static Place Own(std::span<const PathStep> path);
  static DocumentPath View(const Place& place);

  std::deque<Place> places_;
  std::size_t current_ = 0;  // meaningful only while places_ is not empty
};

}  // namespace vantory
