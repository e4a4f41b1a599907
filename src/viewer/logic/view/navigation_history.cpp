#include "view/navigation_history.h"

#include <algorithm>

namespace vantory {

NavigationHistory::Place NavigationHistory::Own(std::span<const PathStep> path) {
  Place place;
  place.reserve(path.size());
  for (const PathStep& step : path)
    place.push_back({step.index, step.member, std::string(step.key)});
  return place;
}

DocumentPath NavigationHistory::View(const Place& place) {
  DocumentPath path;
  path.reserve(place.size());
  for (const OwnedStep& step : place) path.push_back({step.index, step.member, step.key});
  return path;
}

void NavigationHistory::Visit(std::span<const PathStep> path) {
  Place place = Own(path);
  if (!places_.empty()) {
    if (places_[current_] == place) return;
    places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, places_.end());
  }
  places_.push_back(std::move(place));
  if (places_.size() > kLongest) places_.pop_front();
  current_ = places_.size() - 1;
}

void NavigationHistory::MoveCurrent(std::span<const PathStep> path) {
  if (places_.empty()) {
    Visit(path);
    return;
  }
  places_[current_] = Own(path);
}

std::optional<DocumentPath> NavigationHistory::Back() {
  if (!CanGoBack()) return std::nullopt;
  --current_;
  return Current();
}

std::optional<DocumentPath> NavigationHistory::Forward() {
  if (!CanGoForward()) return std::nullopt;
  ++current_;
  return Current();
}

std::optional<DocumentPath> NavigationHistory::Current() const {
  if (places_.empty()) return std::nullopt;
  return View(places_[current_]);
}

void NavigationHistory::Clear() {
  places_.clear();
  current_ = 0;
}

void NavigationHistory::Retain(const PlaceNow& place_now) {
  std::deque<Place> kept;
  std::optional<std::size_t> at_or_before;
  std::optional<std::size_t> after;
  for (std::size_t index = 0; index < places_.size(); ++index) {
    const std::optional<DocumentPath> now = place_now(View(places_[index]));
    if (!now) continue;
    Place place = Own(*now);
    if (kept.empty() || kept.back() != place) kept.push_back(std::move(place));
    if (index <= current_)
      at_or_before = kept.size() - 1;
    else if (!after)
      after = kept.size() - 1;
  }
  places_ = std::move(kept);
  current_ = at_or_before.value_or(after.value_or(0));
}

}  // namespace vantory
