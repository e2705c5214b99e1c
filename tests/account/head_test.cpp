/*
 * Checks how a player's head picture gets from a web address to the screen. The address yields a
 * file name, the download lands in the cache folder under that name, and a round copy of the
 * widget shows the cached file or a default chosen by sex. The fixture holds a test client and one
 * widget; its tests draw the head, feed replies through the fake HTTP side, let client time pass,
 * and then look at the copy and the cached file. The last test goes the other way and uploads a
 * picture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/services.h"
#include "engine/files.h"
#include "engine/image.h"
#include "platform/crypto.h"
#include "support/pictures.h"
#include "support/test_app.h"

namespace zerov {
namespace {

namespace fs = std::filesystem;

TEST(HeadFileName, StaysInTheCacheAndFetchesOnlyTheWeb) {
  struct Case {
    std::string url;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"http://h/Qelva/photo/7.png", "7.png"},
      {"HTTPS://h/7.png", "7.png"},
      {"http://h/p/a.png?v=2", "a.png?v=2"},
      {"http://h/../x.png", "x.png"},
      {"http://h/a/b/../../c", "c"},
      {"http://h/img.png?from=../../etc", "etc"},
      {"http://h/pics/", std::nullopt},
      {"http://h/..", std::nullopt},
      {"http://h/.", std::nullopt},
      {"http://h/.draft-Ab12cd", std::nullopt},
      {"http://h/src", std::nullopt},  // the update's own folder
      {"http://h/a\nb.png", std::nullopt},
      {"http://h/" + std::string(300, 'a'), std::nullopt},
      {"../x.png", std::nullopt},
      {"a/b/../../c", std::nullopt},
      {"7.png", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"ftp://h/7.png", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(head_file_name(c.url), c.name) << c.url;
  // Unlike head_file_name, this one checks no scheme: a text without a slash comes back whole, so
  // 7.png is a name here and refused above.
  EXPECT_EQ(getImageNameFromUrl("7.png"), "7.png");
  EXPECT_EQ(getImageNameFromUrl(""), "");
}

constexpr char kMale[] = "res/temp/men_oneself.png";
constexpr char kFemale[] = "res/temp/woman_oneself.png";

class HeadPicture : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the client has to stay first: the singleton and the
  // scene nodes below are taken while it is running.
  testing::TestApp client;
  UserInfoUtil& util = the<UserInfoUtil>();
  Node& parent = MainScene().emplace<Node>(Size{400, 400});
  Image& widget = parent.emplace<Image>(kMale);

  HeadPicture() {
    widget.set_name("head");
    widget.set_size({173, 173});
    widget.set_position({200, 200});
  }

  // The cast gives null for a node that is no Image, and the tests dereference the result
  // unchecked, so call this after addClipHead or show_head has built the copy.
  Image* copy() const { return dynamic_cast<Image*>(parent.get_child("clipnode.head")); }
  std::string cached(std::string_view name) const {
    return util.android_src() + "/" + std::string(name);
  }
  int requests(std::string_view part) {
    return static_cast<int>(std::ranges::count_if(client.http().pending(), [&](const auto& p) {
      return p.request.url.find(part) != std::string::npos;
    }));
  }
  // Answers a waiting request with status 200 whatever the body holds, so a bad picture looks like
  // a successful transfer. The short wait lets the client handle the reply. A failed assertion
  // here leaves only this helper; the calling test runs on.
  void arrive(std::string_view part, std::string body) {
    ASSERT_TRUE(client.http().answer(part, {200, std::move(body)})) << part;
    client.wait(0.05);
  }
  static std::string picture_bytes() {
    return services().assets().read("res/temp/head_information_box.png").value();
  }
};

// Follows the order of choice: no record gives the male default, a record whose picture is not
// cached gives the default for its sex, and a local file in temp_tex wins over both. The original
// widget ends up hidden because the round copy stands in for it.
TEST_F(HeadPicture, DefaultsBySexAndPendingLocalPicture) {
  util.addClipHead(5, widget);
  EXPECT_EQ(copy()->picture(), kMale) << "no record";
  util.UserInfoList[5] = {.headImageUrl = "http://h/5.png", .sex = female};
  util.addClipHead(5, widget);
  EXPECT_EQ(copy()->picture(), kFemale);
  const std::string chosen = client.data_dir() + "/chosen.png";
  ASSERT_TRUE(write_file(chosen, picture_bytes()));
  util.UserInfoList[5].temp_tex = chosen;
  util.addClipHead(5, widget);
  EXPECT_EQ(copy()->picture(), fs::absolute(chosen).string());
  EXPECT_FALSE(widget.visible());
}

TEST_F(HeadPicture, DrawingAgainKeepsOneCopyAndOneBorder) {
  for (int round = 0; round < 10; ++round) util.addClipHead(5, widget);
  int clips = 0, borders = 0;
  for (const auto& child : parent.children()) {
    clips += child->name() == "clipnode";
    borders += child->name() == "border";
  }
  EXPECT_EQ(clips, 1);
  EXPECT_EQ(borders, 1);
  EXPECT_EQ(parent.get_child("clipnode")->children().size(), 1u);
  EXPECT_EQ(copy()->size(), (Size{173, 173}));
  // The border is scaled by the widget's width over 124, about 1.395 for 173, which makes it cover
  // exactly the widget's own box.
  EXPECT_DOUBLE_EQ(parent.get_child("border")->scale().x, 173.0 / 124);
  EXPECT_EQ(parent.get_child("border")->bounding_box(), widget.bounding_box());
}

TEST_F(HeadPicture, BrokenDownloadShowsTheDefaultAndAGoodOneReplacesIt) {
  util.show_head(widget, 9, {.headImageUrl = "http://h/p/9.png", .sex = female});
  EXPECT_EQ(copy()->picture(), kFemale);
  EXPECT_EQ(copy()->tag(), 9);

  // Three bodies are turned away in turn: HTML, a PNG made with the size 8192 by 1, and a bare
  // word. Each needs a new request, and that the request goes out shows that a failed download
  // does not block a later try.
  arrive("/p/9.png", "<html>not a picture</html>");
  EXPECT_FALSE(file_exists(cached("9.png"))) << "a file that does not show is not kept";
  // The good picture further down shows up within the same 2.1 seconds, so a default still in
  // place after this wait means the bad file was passed over.
  client.wait(2.1);
  EXPECT_EQ(copy()->picture(), kFemale);

  util.requsetHeadImage("http://h/p/9.png");
  arrive("/p/9.png", testing::png_bytes(8192, 1));
  EXPECT_FALSE(file_exists(cached("9.png")));

  util.requsetHeadImage("http://h/p/9.png");
  arrive("/p/9.png", "error");
  EXPECT_FALSE(file_exists(cached("9.png")));

  util.requsetHeadImage("http://h/p/9.png");
  arrive("/p/9.png", picture_bytes());
  ASSERT_TRUE(file_exists(cached("9.png")));
  client.wait(2.1);
  EXPECT_EQ(copy()->picture(), cached("9.png"));

  util.requsetHeadImage("http://h/p/9.png");
  EXPECT_EQ(requests("/p/9.png"), 0) << "a cached picture is not downloaded again";
}

// A JPEG is as large as its decoder reads it, whatever a frame header hidden in it says.
TEST_F(HeadPicture, AJpegPastTheBoundIsRefusedBeforeItIsDecoded) {
  const std::string jpeg = services().assets().read("res/menu/login_background.jpg").value();
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // In a JPEG frame header the two marker bytes are followed by two of length and one of
  // precision, so height starts at offset 5 and width at 7, both big-endian. The result is then
  // wrapped with a false frame, so a reader that trusts the first header it meets gets the wrong
  // size.
  const auto with_size = [&](std::uint16_t width, std::uint16_t height) {
    std::string sized = jpeg;
    sized.replace(frame + 5, 4, testing::big_endian(height) + testing::big_endian(width));
    return testing::behind_a_false_frame(sized);
  };
  util.show_head(widget, 9, {.headImageUrl = "http://h/p/9.jpg", .sex = female});
  arrive("/p/9.jpg", with_size(5000, 16));
  EXPECT_FALSE(file_exists(cached("9.jpg"))) << "too wide to be kept";
  client.wait(2.1);
  EXPECT_EQ(copy()->picture(), kFemale);

  util.requsetHeadImage("http://h/p/9.jpg");
  arrive("/p/9.jpg", with_size(4000, 16));
  ASSERT_TRUE(file_exists(cached("9.jpg"))) << "within the bound";
  client.wait(2.1);
  EXPECT_EQ(copy()->picture(), cached("9.jpg"));
}

TEST_F(HeadPicture, NamesFromOutsideNeverReachAnotherFile) {
  const std::string record = util.android_src() + "/src/current.json";
  ASSERT_TRUE(write_file(record, "{}"));
  for (const char* url : {"http://h/..", "http://h/src", "file:///tmp/x.png", "http://h/a/"}) {
    util.requsetHeadImage(url);
  }
  EXPECT_TRUE(client.http().pending().empty());

  // A second download of a picture already cached leaves the first file as it is.
  util.requsetHeadImage("http://h/1.png");
  // Both requests go out before either is answered; once the file is cached, a second call would
  // send nothing and the overwrite could not be tried.
  util.requsetHeadImage("http://h/1.png");
  arrive("/1.png", picture_bytes());
  arrive("/1.png", "other bytes");
  EXPECT_EQ(read_file(cached("1.png")), picture_bytes());
  EXPECT_EQ(read_file(record), "{}");
  EXPECT_TRUE(util.android_src().starts_with('/')) << "the canvas trusts relative paths";
}

TEST_F(HeadPicture, TappingTheRoundCopyRunsTheHandler) {
  int taps = 0;
  // The widget is hidden behind its round copy, so the handler passed here must answer to a tap on
  // the copy, and run once per tap.
  util.show_head(widget, 5, {}, [&](Node&) { ++taps; });
  parent.set_position({640, 360});
  client.tap("clipnode.head");
  EXPECT_EQ(taps, 1);
}

TEST(HeadUpload, SavedAddressIsFetchedAndARefusalRestoresTheFormerOne) {
  testing::TestApp client({}, /*phone=*/true);
  UserInfoUtil& util = the<UserInfoUtil>();
  UserInfo().userId = 42;
  UserInfo().headImageUrl = "http://h/old.png";
  const std::string chosen = client.data_dir() + "/chosen.png";
  ASSERT_TRUE(write_file(chosen, "picture bytes"));
  // Each upload starts from a record with an empty address and the chosen file in temp_tex. The
  // request is the newest in the list, hence back(), and sent refers into that list, so it is
  // checked before the answer is given.
  const auto upload = [&](HttpResponse response) {
    util.UserInfoList[42] = {.headImageUrl = "", .temp_tex = chosen};
    util.saveMyHeadImage(chosen);
    const auto& sent = client.http().pending().back().request;
    EXPECT_THAT(sent.url, ::testing::HasSubstr("?action=UploadImage&ver=var&id=42&suffix=png"));
    EXPECT_EQ(sent.body, "photo=" + ToBase64("picture bytes"));
    ASSERT_TRUE(client.http().answer("UploadImage", std::move(response)));
    client.wait(0.05);
  };

  // On a refusal the list record gets back the address still held by UserInfo(), which a failed
  // upload leaves untouched.
  upload({500, ""});
  EXPECT_EQ(util.UserInfoList[42].headImageUrl, "http://h/old.png");
  EXPECT_EQ(UserInfo().headImageUrl, "http://h/old.png");

  RequestData saved;
  saved.set_msg("SUCCESS");
  saved.set_imagename("http://h/new.png");
  upload({200, saved.SerializeAsString()});
  EXPECT_EQ(UserInfo().headImageUrl, "http://h/new.png");
  EXPECT_EQ(util.UserInfoList[42].headImageUrl, "http://h/new.png");
  EXPECT_EQ(util.UserInfoList[42].temp_tex, chosen) << "shown until the download lands";
  // answer() returning true proves that a request for the new address was waiting.
  EXPECT_TRUE(client.http().answer("/new.png", {200, "error"})) << "the new picture is fetched";
}

}  // namespace
}  // namespace zerov
