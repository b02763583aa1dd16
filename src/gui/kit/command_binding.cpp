/*
 * Keeps a map from handler name to the function that runs it; a name bound again goes to a
 * separate list.
 */
#include "gui/kit/command_binding.h"

namespace tunevine {

void TCommandBindings::bind(std::string_view handler, std::function<void()> run) {
  if (!runs_.emplace(std::string(handler), std::move(run)).second) {
    boundTwice_.emplace_back(handler);
  }
}

const std::function<void()>* TCommandBindings::find(std::string_view handler) const {
  const auto found = runs_.find(handler);
  // Map nodes stay put, so later binds leave this pointer valid.
  return found == runs_.end() ? nullptr : &found->second;
}

std::set<std::string, std::less<>> TCommandBindings::names() const {
  std::set<std::string, std::less<>> names;
  for (const auto& [name, run] : runs_) names.insert(name);
  return names;
}

}  // namespace tunevine
