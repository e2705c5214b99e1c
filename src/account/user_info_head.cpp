// The head pictures of `UserInfoUtil`: the cache, the round head widget and the upload.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/logging.h"
#include "core/services.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "core/updata.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"
#include "net/http_util.h"

namespace zerov {
namespace {

constexpr char kMaleHead[] = "res/temp/men_oneself.png";
constexpr char kFemaleHead[] = "res/temp/woman_oneself.png";
constexpr char kBorderPicture[] = "res/zavqres/headimage_bg.png";
/// The ring is drawn for a head of this size.
constexpr double kBorderSide = 124;
// `addClipHead` and `copy_of` find the pieces of an earlier drawing by these names under the
// parent.
constexpr char kClipNode[] = "clipnode";
constexpr char kBorder[] = "border";

constexpr Seconds kLookAgain = 2;
/// A file name longer than this is no picture's: file systems stop at 255 bytes.
constexpr std::size_t kLongestName = 200;
/// The server's answer when it has no such picture.
constexpr char kNoPicture[] = "error";

constexpr std::string_view kFetchedSchemes[] = {"http://", "https://"};

bool fetched(std::string_view url) {
  return std::ranges::any_of(kFetchedSchemes, [url](std::string_view scheme) {
    return url.size() >= scheme.size() &&
           std::ranges::equal(url.substr(0, scheme.size()), scheme, [](char a, char b) {
             // The cast is needed because `tolower` is undefined for a negative `char`.
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  });
}

// Taking each byte as unsigned keeps the bytes of UTF-8 letters, 0x80 and up, from counting as
// negative and so as below 0x20.
bool has_control_bytes(std::string_view name) {
  return std::ranges::any_of(name, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

/// Whether the file is there and shows. A downloaded picture that does not decode, or is
/// absurdly large, does not: the canvas refuses it.
bool shows(const std::string& file) {
  return file_exists(file) && services().canvas().picture_size(file).has_value();
}

/// The round copy of `image` in its parent's clipping node.
Image* copy_of(const Image& image) {
  // Null when the widget has no parent, when no head was drawn there yet, or when the clipping
  // node has no image of the widget's name.
  Node* clip = image.parent() ? image.parent()->get_child(kClipNode) : nullptr;
  if (!clip) return nullptr;
  for (const auto& child : clip->children()) {
    if (child->name() == image.name()) return dynamic_cast<Image*>(child.get());
  }
  return nullptr;
}

// Works from the box, so the node's anchor does not matter: an origin of (10, 20) and a size of 80
// by 60 give (50, 50).
Vec2 centre_of(const Node& node) {
  const Rect box = node.bounding_box();
  return box.origin + Vec2{box.size.width / 2, box.size.height / 2};
}

/// The heads of the lobby and the profile that show the own picture.
void refresh_own_heads() {
  if (has<MenuScene>()) the<MenuScene>().updata_head();
  if (has<PlayInfo>()) the<PlayInfo>().updata_head();
}

}  // namespace

// An address that ends in "/" gives an empty name, which `head_file_name` refuses.
std::string getImageNameFromUrl(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

// The name holds no "/", since the address was cut at the last one, so `head_path` can append it
// as a direct child of the cache folder. A query is part of the name: "a.png?v=1" and "a.png?v=2"
// are two cache files.
std::optional<std::string> head_file_name(std::string_view url) {
  if (!fetched(url)) return std::nullopt;
  std::string name = getImageNameFromUrl(url);
  // A name with a leading dot is ".", "..", or a draft of a file being written.
  const bool refused = name.empty() || name.starts_with('.') || name.size() > kLongestName ||
                       has_control_bytes(name) || name == kUpdateFolder;
  if (refused) return std::nullopt;
  return name;
}

void UserInfoUtil::getImageSrc() {
  // Absolute, because the canvas trusts relative paths as the app's own pictures.
  std::error_code ignored;
  android_src_ = std::filesystem::absolute(services().data_dir(), ignored).lexically_normal();
  // Normalising keeps a trailing "/", which must go before the folder's name is appended.
  if (android_src_.ends_with('/')) android_src_.pop_back();
  android_src_ += kDownloadFolder;
}

// An empty `android_src_` means that `getImageSrc` has not run. Without this test the path would
// be "/" plus the name, at the root of the file system.
std::optional<std::string> UserInfoUtil::head_path(std::string_view url) const {
  const auto name = head_file_name(url);
  if (!name || android_src_.empty()) return std::nullopt;
  return android_src_ + "/" + *name;
}

bool UserInfoUtil::hasHeadImage(std::string_view tex) const {
  return !tex.empty() && !android_src_.empty() &&
         file_exists(android_src_ + "/" + std::string(tex));
}

void UserInfoUtil::requsetHeadImage(const std::string& url) {
  const auto file = head_path(url);
  if (!file || file_exists(*file)) return;
  the<HttpUtil>().httpSend(
      url, {.on_reply = [this, file = *file](const std::string& body) { store_head(file, body); }});
}

// Runs when the reply arrives, which may be long after the check in `requsetHeadImage`. Two heads
// with one address can both send a request before the file exists; the later body is then dropped.
void UserInfoUtil::store_head(const std::string& file, const std::string& body) const {
  // A file in the cache is never replaced: a picture on screen may come from it.
  if (body == kNoPicture || file_exists(file)) return;
  if (!write_file(file, body)) return log_warning("a head picture cannot be cached: " + file);
  if (shows(file)) return;
  log_warning("a downloaded head picture does not show: " + file);
  // Left in place, the file would make `requsetHeadImage` return early, and the picture would not
  // be requested again.
  std::remove(file.c_str());
}

std::string UserInfoUtil::head_picture(std::int64_t user_id) const {
  const auto record = UserInfoList.find(user_id);
  // Without a record the sex is unknown, so the default of `BriefInfo` applies.
  if (record == UserInfoList.end()) return kMaleHead;
  const BriefInfo& info = record->second;
  // Tests that the picture decodes, not just that the file exists, so an unreadable one falls
  // through to the local picture or the default head.
  if (const auto file = head_path(info.headImageUrl); file && shows(*file)) return *file;
  if (!info.temp_tex.empty() && shows(info.temp_tex)) return info.temp_tex;
  return info.sex == female ? kFemaleHead : kMaleHead;
}

void UserInfoUtil::addClipHead(std::int64_t uesr_id, Image& image, Node::TapHandler touch_event,
                               HeadOrder order) {
  Node* parent = image.parent();
  if (!parent) return;
  // The widget is hidden, not removed: later calls still read its name, size, position and scale.
  image.set_visible(false);
  const Size size = image.size();

  Node* clip = parent->get_child(kClipNode);
  if (!clip) {
    auto made = std::make_unique<Node>(size);
    made->set_name(kClipNode);
    made->set_position(centre_of(image));
    made->set_pin(image.pin());  // follows the picture when the window is resized
    made->set_scale(image.scale());
    clip = &parent->add(std::move(made), order.clip);
  }
  Image* copy = copy_of(image);
  if (!copy) {
    auto made = clone_of(image);
    made->set_visible(true);
    // The clipping node already carries the widget's scale. Kept on the copy as well, it would
    // count twice: 0.5 would draw the head at 0.25.
    made->set_scale(1);
    made->set_anchor({0.5, 0.5});
    made->set_position(clip->size().at({0.5, 0.5}));
    made->set_size(size);
    made->set_round(true);
    // Set only when the copy is made. A handler passed on a later call is dropped, and the first
    // one stays in force.
    if (touch_event) made->on_tap(std::move(touch_event));
    copy = &clip->add(std::move(made));
  }
  copy->set_picture(head_picture(uesr_id));

  if (!parent->get_child(kBorder)) {
    auto ring = std::make_unique<Image>(kBorderPicture);
    ring->set_name(kBorder);
    ring->set_position(centre_of(image));
    ring->set_pin(image.pin());
    // The ring stands beside the clipping node, not in it, so it needs the widget's scale itself.
    // A widget 62 wide at scale 2 gives 2 * 62 / 124 = 1, the ring's natural width.
    ring->set_scale(
        {image.scale().x * size.width / kBorderSide, image.scale().y * size.height / kBorderSide});
    parent->add(std::move(ring), order.border);
  }
}

void UserInfoUtil::show_head(Image& image, std::int64_t user_id, BriefInfo info,
                             Node::TapHandler touch_event, HeadOrder order) {
  // Copied before `info` is moved into the map, because the request and the look-out below still
  // need it.
  const std::string url = info.headImageUrl;
  UserInfoList[user_id] = std::move(info);
  requsetHeadImage(url);
  const int tag = static_cast<int>(user_id);
  image.set_tag(tag);
  // Must follow the storing of the record, from which `head_picture` chooses what to draw, and
  // precede the tagging of the copy, which may not exist until now.
  addClipHead(user_id, image, std::move(touch_event), order);
  if (Image* copy = copy_of(image)) copy->set_tag(tag);

  const auto file = head_path(url);
  // No look-out is needed when the address is not one to fetch or its picture could already be
  // drawn.
  if (!file || shows(*file)) return;
  // Returning true ends the look-out and false keeps it going. If the download fails, it goes on
  // for as long as the widget stands.
  image.poll(kLookAgain, [this, user_id, url, file = *file, widget = Handle<Image>(image), order] {
    const auto record = UserInfoList.find(user_id);
    // A newer record has a look-out of its own.
    if (record == UserInfoList.end() || record->second.headImageUrl != url) return true;
    if (!file_exists(file)) return false;
    // The empty handler does no harm: the copy exists by now and keeps the one it was made with.
    addClipHead(user_id, *widget, {}, order);
    return true;
  });
}

void UserInfoUtil::saveMyHeadImage(const std::string& path) {
  PhoneHost* host = services().host();
  if (!host || path.empty()) return;
  cclogtojava("head picture upload: %s", path);
  const auto base64 = host->getByteFromImage(path);
  if (!base64) return cclogtojava("head picture upload: the host gave no bytes");

  ApiQuery query("UploadImage", "var");
  query.add("id", UserInfo.userId).add("suffix", "png");
  the<HttpUtil>().post(
      query, "photo=" + *base64,
      [this](const std::string& body) {
        const auto reply = probufData(body);
        // An unreadable reply and a refusal end in the same way as a transport failure.
        if (!reply || reply->msg() != "SUCCESS") return own_head_back_to(UserInfo.headImageUrl);
        cclogtojava("head picture upload: saved");
        the<UIShowString>().show_game_tip(std::string(String_table(Text::HeadPictureSaved)));
        UserInfo.headImageUrl = reply->imagename();
        requsetHeadImage(UserInfo.headImageUrl);
        // The own record is in the map only once a screen has stored it. Until the new file is
        // cached, the redrawn heads show `temp_tex`, if it is set and shows.
        if (const auto own = UserInfoList.find(UserInfo.userId); own != UserInfoList.end()) {
          own->second.headImageUrl = UserInfo.headImageUrl;
          refresh_own_heads();
        }
      },
      [this] { own_head_back_to(UserInfo.headImageUrl); });
}

// A failed upload leaves `UserInfo.headImageUrl` unchanged, so this puts the earlier address back
// into the head record. If that picture is cached, `head_picture` prefers it to the local one just
// chosen.
void UserInfoUtil::own_head_back_to(const std::string& address) {
  cclogtojava("head picture upload: refused or failed");
  if (const auto own = UserInfoList.find(UserInfo.userId); own != UserInfoList.end()) {
    own->second.headImageUrl = address;
    refresh_own_heads();
  }
  the<UIShowString>().show_game_tip(std::string(String_table(Text::HeadPictureNotSaved)));
}

}  // namespace zerov
