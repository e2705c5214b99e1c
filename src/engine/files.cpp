#include "engine/files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace zerov {
namespace {

/// Hidden, and so never the name of a file that a caller writes.
constexpr char kDraftPrefix[] = ".draft-";

}  // namespace

bool file_exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file || !file_exists(path)) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

bool write_file(const std::string& path, std::string_view bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  make_folder(folder);
  std::string draft = folder / (std::string(kDraftPrefix) + "XXXXXX");
  const int file = mkstemp(draft.data());
  if (file < 0) return false;
  const bool written = write(file, bytes.data(), bytes.size()) == std::ssize(bytes);
  const bool durable = written && fsync(file) == 0;
  close(file);
  if (durable && std::rename(draft.c_str(), path.c_str()) == 0) return true;
  std::remove(draft.c_str());
  return false;
}

int remove_drafts(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code failure;
  std::vector<fs::path> drafts;
  for (fs::recursive_directory_iterator
           entry(folder, fs::directory_options::skip_permission_denied, failure),
       end;
       !failure && entry != end; entry.increment(failure)) {
    if (entry->is_regular_file(failure) &&
        entry->path().filename().string().starts_with(kDraftPrefix)) {
      drafts.push_back(entry->path());
    }
  }
  int removed = 0;
  for (const fs::path& draft : drafts) removed += fs::remove(draft, failure) ? 1 : 0;
  return removed;
}

bool make_folder(const std::string& path) {
  std::error_code failure;
  std::filesystem::create_directories(path, failure);
  return !failure;
}

}  // namespace zerov
