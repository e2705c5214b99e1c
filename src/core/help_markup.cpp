/*
 * Cuts a help text at its markup tokens and pairs each run of text with the commands behind it.
 * `meke_right_str` takes the tokens in text order from `find_tokens`, has `get_par` read the lists
 * of "/P" and "/F", and moves a cursor past what is used. Parameters stay strings until
 * `help_number` or `help_given` reads one by index.
 */
#include "core/help_markup.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zerov {
namespace {

/// A parameter list must close within this many characters after the token's slash.
constexpr std::size_t kParameterReach = 100;

struct Occurrence {
  std::size_t at;
  HelpToken token;
  std::size_t length;
};

// Each spelling is searched over the whole text, so the finds come grouped by token and need the
// sort. No two share a position, since the spellings differ right after the slash.
std::vector<Occurrence> find_tokens(std::string_view text) {
  static constexpr std::pair<std::string_view, HelpToken> kTokens[] = {{"/T", HelpToken::Title},
                                                                       {"/sT", HelpToken::SubTitle},
                                                                       {"/n", HelpToken::Line},
                                                                       {"/P", HelpToken::Picture},
                                                                       {"/F", HelpToken::Font}};
  std::vector<Occurrence> found;
  for (const auto& [spelling, token] : kTokens) {
    for (auto at = text.find(spelling); at != std::string_view::npos;
         at = text.find(spelling, at + 1)) {
      found.push_back({at, token, spelling.size()});
    }
  }
  found.push_back({text.size(), HelpToken::Line, 0});  // the end of the text
  std::ranges::sort(found, {}, &Occurrence::at);
  return found;
}

/// Reads "(a,b,c)" right after the token; gives where the text goes on after it.
std::size_t get_par(std::string_view text, const Occurrence& token,
                    std::vector<std::string>& parameters) {
  const std::size_t open = token.at + token.length;
  const std::size_t past_token = open;
  if (open >= text.size() || text[open] != '(') return past_token;
  const std::size_t reach_end = std::min(text.size(), token.at + 1 + kParameterReach);
  // Cutting only the tail keeps positions absolute: with the slash at 10, the ")" may stand at 110
  // at the latest. Without one, the "(" stays ordinary text.
  const std::size_t close = text.substr(0, reach_end).find(')', open);
  if (close == std::string_view::npos) return past_token;
  std::string_view inside = text.substr(open + 1, close - open - 1);
  for (std::size_t start = 0;;) {
    const std::size_t comma = inside.find(',', start);
    // After the last comma the count is oversized and `substr` cuts it to the rest. "(a,,b)" gives
    // three parameters, the middle one empty; "()" gives one empty one.
    parameters.emplace_back(inside.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return close + 1;
}

}  // namespace

std::vector<HelpSegment> meke_right_str(std::string_view source) {
  // The blank keeps the last run from being empty, so even an empty source gives one segment.
  const std::string text = std::string(source) + " ";
  std::vector<HelpSegment> segments;
  std::size_t cursor = 0;
  for (const Occurrence& occurrence : find_tokens(text)) {
    // The "/T" in "/P(res/Top.png,1,1)" is part of a path, not a title.
    if (occurrence.at < cursor) continue;  // inside a parameter list
    HelpCommand command{occurrence.token, {}};
    std::size_t next = occurrence.at + occurrence.length;
    if (occurrence.token == HelpToken::Picture || occurrence.token == HelpToken::Font) {
      next = get_par(text, occurrence, command.parameters);
    }
    const std::string_view run = std::string_view(text).substr(cursor, occurrence.at - cursor);
    if (!run.empty()) {
      segments.push_back({std::string(run), {std::move(command)}});
    } else if (!segments.empty()) {
      // No text since the last command: "A/P(x)/n" gives "A" both commands. A command ahead of all
      // text has no segment to join and is dropped.
      segments.back().commands.push_back(std::move(command));
    }
    cursor = next;
  }
  return segments;
}

std::optional<double> help_number(const std::vector<std::string>& parameters, std::size_t index) {
  if (index >= parameters.size()) return std::nullopt;
  std::string_view text = parameters[index];
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "12px" is refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;  // "nan" and "inf" read, but size nothing
  return value;
}

std::optional<std::string> help_given(const std::vector<std::string>& parameters,
                                      std::size_t index) {
  if (index >= parameters.size()) return std::nullopt;
  // Compared as text, so "0.0" counts as given.
  if (parameters[index].empty() || parameters[index] == "0") return std::nullopt;
  return parameters[index];
}

}  // namespace zerov
