#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerov {

// The help texts' markup. A command formats the text that stands before it, back to the command
// before: "/T" makes it the title, "/sT" a sub-title line, "/n" a body line, "/P(path,sx,sy)" adds
// a picture after it, and "/F(colour,size,outline colour,outline width,shadow colour,dx,dy)"
// styles it. "/P" and "/F" keep the line open.

enum class HelpToken { Title, SubTitle, Line, Picture, Font };

struct HelpCommand {
  HelpToken token;
  std::vector<std::string> parameters;  ///< each exactly as written between its separators
};

struct HelpSegment {
  std::string text;
  std::vector<HelpCommand> commands;  ///< the first formats `text`, the others an empty text
};

/// Cuts a help text into its segments. A blank is added at the end, and the end acts as "/n".
std::vector<HelpSegment> meke_right_str(std::string_view text);

/// A parameter read as a finite number, blanks around it allowed; nothing when it is none.
std::optional<double> help_number(const std::vector<std::string>& parameters, std::size_t index);

/// A parameter that is given and is not "0".
std::optional<std::string> help_given(const std::vector<std::string>& parameters,
                                      std::size_t index);

}  // namespace zerov
