#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets.h"
#include "engine/timer.h"
#include "platform/http.h"

namespace zerov {

/// Brings the data under "res/" up to date from a manifest (see docs/architecture.md).
///
/// Each version's files gather in a folder of their own, and one atomic write switches over to it,
/// so an interrupted update leaves the earlier set in use.
class Updater {
 public:
  enum class Kind {
    ManifestFailed,  ///< the remote one did not download or parse
    AlreadyUpToDate,
    NewVersionFound,
    ManifestProgress,
    FileProgress,
    AssetFailed,
    UpdateFailed,  ///< some assets failed; `download_failed_assets` tries them again
    UpdateFinished,
  };

  struct Event {
    Kind kind;
    double percent = 0;
    std::string asset;
    std::string message;
  };

  struct Places {
    std::string local_manifest;  ///< a file: {"version": "..."}
    std::string storage;         ///< a folder, made if it is missing
    /// The remote manifest: {"version": "...", "files": {"res/...": "SHA-256 in hex"}}. The files
    /// lie beside it.
    std::string manifest_url;
  };

  using Listener = std::function<void(const Event&)>;

  /// Puts the set that an earlier run downloaded to use.
  Updater(Http& http, Assets& assets, Places places);

  /// Whether the local manifest read and names a version.
  bool local_manifest_loaded() const { return !packaged_version_.empty(); }
  /// The listener may destroy the updater on an event that ends the update.
  void update(Listener listener);
  /// Starts a second later, so that endless retries do not hammer the server.
  void download_failed_assets();

 private:
  void fetch(HttpRequest request, Http::Callback done);
  void read_manifest(const HttpResponse& response);
  bool plan(const std::string& manifest);
  void download_next();
  void store_asset(const std::string& path, const HttpResponse& response);
  bool switch_over();
  void emit(const Event& event) const;

  Http& http_;
  Assets& assets_;
  Places places_;
  Listener listener_;
  std::string packaged_version_;
  std::string version_;  ///< the one in use
  std::string new_version_;
  std::string new_set_;
  std::map<std::string, std::string> checksums_;  ///< of the files to download
  std::vector<std::string> waiting_;
  std::vector<std::string> failed_;
  std::size_t under_way_ = 0;
  Timer retry_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>();
};

}  // namespace zerov
