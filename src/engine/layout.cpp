#include "engine/layout.h"

#include <map>

#include "engine/layout_reader.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/stage.h"

namespace zerov {
namespace {

using nlohmann::json;

constexpr char kSharedStyles[] = "res/ui/styles";
constexpr int kDeepestStyle = 16;

/// The node's own keys over those of its styles, of which a later one wins.
json styled(const json& node, const json& styles, int depth = 0) {
  if (depth > kDeepestStyle) throw std::runtime_error("a style includes itself");
  json merged = json::object();
  const json names = node.value("style", json::array());
  for (const std::string name : names) merged.update(styled(styles.at(name), styles, depth + 1));
  merged.update(node);
  merged.erase("style");
  return merged;
}

/// Resolves styles and "each" throughout, once a file, so that building is a plain walk.
json expanded(const json& source, const json& styles, int depth = 0) {
  if (depth > kDeepestStyle) throw std::runtime_error("nested too deeply");
  json node = styled(source, styles);
  json children = json::array();
  for (const json& child : node.value("children", json::array())) {
    for (const json& variant : child.value("each", json::array({json::object()}))) {
      json copy = child;
      copy.erase("each");
      copy.update(variant);
      children.push_back(expanded(copy, styles, depth + 1));
    }
  }
  node["children"] = std::move(children);
  return node;
}

}  // namespace

struct Layouts::Files {
  const Assets& assets;
  std::map<std::string, json> parsed;
  std::map<std::string, std::string> skeleton_paths;

  json read(const std::string& path) const {
    const auto text = assets.read(path + ".json");
    if (!text) throw std::runtime_error("no such file");
    return json::parse(*text);
  }

  const json& layout(const std::string& path) {
    if (!parsed.contains(kSharedStyles)) parsed.emplace(kSharedStyles, read(kSharedStyles));
    if (!parsed.contains(path)) {
      json root = read(path);
      json styles = parsed.at(kSharedStyles);
      styles.update(root.value("styles", json::object()));
      root.erase("styles");
      parsed.emplace(path, expanded(root, styles));
    }
    return parsed.at(path);
  }
};

Layouts::Layouts(const Assets& assets) : files_(std::make_unique<Files>(Files{assets})) {}
Layouts::~Layouts() = default;

std::unique_ptr<Node> Layouts::load(const std::string& path) {
  try {
    return build_node(files_->layout(path), nullptr);
  } catch (const std::exception& failure) {
    log_error("missing or broken layout: " + path + ": " + failure.what());
    return std::make_unique<Node>();
  }
}

void Layouts::register_skeleton(const std::string& path) {
  files_->skeleton_paths[path.substr(path.rfind('/') + 1)] = path;
}

std::unique_ptr<Skeleton> Layouts::skeleton(const std::string& name) {
  const auto path = files_->skeleton_paths.find(name);
  if (path != files_->skeleton_paths.end()) {
    const auto root = load(path->second);
    if (const auto* skeleton = dynamic_cast<Skeleton*>(root.get())) return clone_of(*skeleton);
  }
  log_error("missing animation: " + name);
  return std::make_unique<Skeleton>();
}

void Layouts::reload() { files_->parsed.clear(); }

std::unique_ptr<Node> load(const std::string& path) { return stage().layouts().load(path); }

}  // namespace zerov
