#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/picture_families.h"
#include "engine/assets.h"
#include "table/ui_card.h"

// Every layout, animation, picture, sound and font that the client can name is in the built
// res/. The names come from the string literals of the sources, from the built layouts and
// animations themselves, and from the tables that build names from numbers. The tests run in the
// build folder, so "." holds the built res/.

namespace zerov {
namespace {

namespace fs = std::filesystem;

const fs::path kSources{ZEROV_SOURCE_DIR};

/// A resource name and where it was found, for the failure message.
struct Named {
  std::string name;
  std::string where;
};

std::string read_whole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

/// The ordinary string literals of C++ source, escapes left as they stand; comments, character
/// literals and raw strings (blocks of JSON, never a name) are passed over.
std::vector<std::string> string_literals(const std::string& code) {
  std::vector<std::string> found;
  std::size_t at = 0;
  const auto skip_quoted = [&](char quote) {
    std::string text;
    for (++at; at < code.size() && code[at] != quote; ++at) {
      if (code[at] == '\\') text += code[at++];
      text += code[at];
    }
    ++at;
    return text;
  };
  while (at < code.size()) {
    const char c = code[at];
    const char next = at + 1 < code.size() ? code[at + 1] : '\0';
    if (c == '/' && next == '/') {
      at = code.find('\n', at);
    } else if (c == '/' && next == '*') {
      at = code.find("*/", at);
      if (at != std::string::npos) at += 2;
    } else if (c == 'R' && next == '"') {
      const std::size_t open = code.find('(', at);
      const std::string close = ")" + code.substr(at + 2, open - at - 2) + "\"";
      at = code.find(close, open);
      if (at != std::string::npos) at += close.size();
    } else if (c == '"') {
      found.push_back(skip_quoted('"'));
    } else if (c == '\'' && !(at > 0 && std::isalnum(static_cast<unsigned char>(code[at - 1])))) {
      skip_quoted('\'');  // a character; after a digit, a separator as in 1'000
    } else {
      ++at;
    }
    if (at == std::string::npos) break;
  }
  return found;
}

/// What a name in the code is: a file of res/, a layout or animation (named without ".json"), the
/// prefix of a numbered family, a folder, or none of those.
enum class Form { File, Layout, FamilyPrefix, Folder, NotAName, Unfollowed };

const std::regex kFile{R"(^(src/)?res/[A-Za-z0-9_./-]+\.(png|jpg|ogg|json|ttf|otf|ttc|manifest)$)"};
const std::regex kSheetFrame{R"(^[A-Za-z0-9_-]+\.(png|jpg)$)"};
const std::regex kLayout{R"(^res/(ui|effect)/[A-Za-z0-9_./-]+$)"};

Form form_of(const std::string& literal) {
  if (std::regex_match(literal, kFile) || std::regex_match(literal, kSheetFrame)) {
    return Form::File;
  }
  const bool in_res = literal.starts_with("res/") || literal.starts_with("src/res/");
  if (!in_res) return Form::NotAName;
  if (literal.ends_with("/") || literal == "res/...") return Form::Folder;
  if (std::regex_match(literal, kLayout)) return Form::Layout;
  const auto is_prefix = [&](const PictureFamily& family) { return family.prefix == literal; };
  if (std::ranges::any_of(kPictureFamilies, is_prefix)) return Form::FamilyPrefix;
  return Form::Unfollowed;
}

std::vector<fs::path> files_below(const fs::path& folder, std::initializer_list<const char*> ends) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (std::ranges::find(ends, extension) != ends.end()) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

/// The names in the client's sources. A name built in place, not by a family of
/// core/picture_families.h, cannot be checked, and fails as such.
std::vector<Named> names_in_sources(std::vector<Named>& unfollowed) {
  std::vector<Named> names;
  for (const char* folder : {"src", "tools"}) {
    for (const fs::path& file : files_below(kSources / folder, {".cpp", ".h"})) {
      const std::string where = fs::relative(file, kSources).string();
      for (const std::string& literal : string_literals(read_whole(file))) {
        switch (form_of(literal)) {
          case Form::File: names.push_back({literal, where}); break;
          case Form::Layout: names.push_back({literal + ".json", where}); break;
          case Form::Unfollowed: unfollowed.push_back({literal, where}); break;
          default: break;
        }
      }
    }
  }
  return names;
}

void names_in_json(const nlohmann::json& value, const std::string& where,
                   std::vector<Named>& names) {
  if (value.is_structured()) {
    for (const auto& item : value) names_in_json(item, where, names);
  } else if (value.is_string()) {
    const std::string text = value.get<std::string>();
    const Form form = form_of(text);
    if (form == Form::File) names.push_back({text, where});
    if (form == Form::Layout) names.push_back({text + ".json", where});
  }
}

/// The names in the built layouts and animations, which may name pictures, fonts and each other.
std::vector<Named> names_in_layouts() {
  std::vector<Named> names;
  for (const fs::path& file : files_below("res", {".json"})) {
    const auto layout = nlohmann::json::parse(read_whole(file), nullptr, false);
    if (layout.is_discarded()) {
      names.push_back({file.string() + " (not JSON)", file.string()});
      continue;
    }
    names_in_json(layout, file.string(), names);
  }
  return names;
}

/// Every member of every numbered family, and every card face.
std::vector<Named> names_of_families() {
  std::vector<Named> names;
  for (const PictureFamily& family : kPictureFamilies) {
    for (int number = family.first; number <= family.last; ++number) {
      names.push_back({family.picture(number), std::string(family.prefix)});
    }
  }
  constexpr int kTwo = 2;
  constexpr int kAce = 14;
  for (const suit_type suit :
       {suit_type::Spades, suit_type::Hearts, suit_type::Clubs, suit_type::Diamonds}) {
    for (int rank = kTwo; rank <= kAce; ++rank) {
      const CardPictures card = card_pictures(rank, suit);
      for (const std::string& name : {card.num, card.s_suit, card.b_suit}) {
        names.push_back({name, "card_pictures"});
      }
    }
  }
  return names;
}

/// The names that the built res/ lacks, one a line, each with where it was named.
std::string missing(const std::vector<Named>& names) {
  const Assets built(".");
  std::string lines;
  for (const Named& named : names) {
    if (!built.find(named.name)) lines += named.name + "  (" + named.where + ")\n";
  }
  return lines;
}

std::string listed(const std::vector<Named>& names) {
  std::string lines;
  for (const Named& named : names) lines += named.name + "  (" + named.where + ")\n";
  return lines;
}

TEST(Resources, LiteralsAreReadLikeTheCompilerReadsThem) {
  const std::string code = R"cpp(
    // "res/in/a/comment.png"
    /* "res/in/a/block.png" */
    const char* a = "res/temp/a.png";  // and "after.png"
    char quote = '"';
    int big = 1'000;
    const char* b = "b\"c.png";
    auto json = R"x({"picture": "res/in/raw.png"})x";
    const char* c = "https://host/not/a/comment";
  )cpp";
  EXPECT_EQ(string_literals(code), (std::vector<std::string>{"res/temp/a.png", R"(b\"c.png)",
                                                             "https://host/not/a/comment"}));
}

TEST(Resources, EveryNameTheClientCanBuildIsBuilt) {
  std::vector<Named> unfollowed;
  const std::vector<Named> in_sources = names_in_sources(unfollowed);
  ASSERT_FALSE(in_sources.empty());
  EXPECT_EQ(listed(unfollowed), "") << "names built in place, outside the picture families";
  EXPECT_EQ(missing(in_sources), "") << "named in the sources";
  EXPECT_EQ(missing(names_in_layouts()), "") << "named in the layouts and animations";
  EXPECT_EQ(missing(names_of_families()), "") << "members of the numbered families";
}

}  // namespace
}  // namespace zerov
