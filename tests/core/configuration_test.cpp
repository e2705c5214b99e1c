/*
 * Runs the settings class against a real store file and a real protected folder, both in a folder
 * made for the one test. Each test opens a Store on that file, and start() loads a new
 * configuration from it. A restart is imitated by letting the first Store go out of scope and
 * opening the same path again, so the second run works with new objects.
 */
#include "account/configuration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/crypto.h"
#include "platform/store.h"

namespace zerov {
namespace {

/// A data folder of its own, with the store and the protected storage in it.
class Device : public testing::Test {
 protected:
  // folder_ is declared further down but already has its value here, because members are
  // initialised before the constructor body runs.
  Device() { std::filesystem::create_directories(folder_); }
  ~Device() override { std::filesystem::remove_all(folder_); }

  std::string store_file() const { return folder_ + "/store.sqlite"; }
  // Makes a new object on the same path at each call, so a test reads a secret back through
  // another object than the one init() was given.
  ProtectedStore secrets() const { return ProtectedStore(folder_ + "/secrets"); }

  /// A start of the app: the settings loaded from what the last run left.
  void start(Store& store, std::optional<std::string> device_id = std::nullopt) {
    // Destroys the configuration of an earlier start(), so no value can pass from one run to the
    // next in memory.
    settings_.emplace();
    settings_->init(store, secrets(), std::move(device_id));
  }
  configuration& settings() { return *settings_; }

 private:
  // The process id and the test name keep folders apart. The destructor deletes the whole folder,
  // so two tests sharing one would delete each other's data.
  std::string folder_ = std::filesystem::temp_directory_path() /
                        ("zerov-settings-" + std::to_string(::getpid()) + "-" +
                         testing::UnitTest::GetInstance()->current_test_info()->name());
  std::optional<configuration> settings_;
};

TEST_F(Device, FirstStartWritesEveryDefault) {
  Store store(store_file());
  start(store, "device-7");
  EXPECT_TRUE(store.get_bool("sound", false));
  EXPECT_TRUE(store.get_bool("vibration", false));
  EXPECT_EQ(store.get_int("login_type"), configuration::None_login);
  EXPECT_TRUE(store.contains("account_login_name"));
  EXPECT_EQ(store.get_text("mask", "x"), "");
  EXPECT_EQ(settings().machineCode(), "device-7");
  EXPECT_EQ(secrets().get("account_login_password"), "");
}

TEST_F(Device, SettingsSurviveARestart) {
  {
    Store store(store_file());
    start(store);
    settings().set_sound(false);
    settings().set_login_type(configuration::Account_login);
    settings().set_account_login_name("ann@mail.com");
    settings().set_account_login_password("s3cret%pw");
    settings().add_masker(12);
    settings().add_masker(34);
    // A repeated id is not stored twice: adding 12, 34, 12 gives "12,34,".
    settings().add_masker(12);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.get_text("mask"), "12,34,");
    // The password is a secret: the plain store never holds it.
    EXPECT_FALSE(store.contains("account_login_password"));
  }
  Store store(store_file());
  start(store);
  EXPECT_FALSE(settings().sound());
  EXPECT_TRUE(settings().vibration());
  EXPECT_EQ(settings().get_login_type(), configuration::Account_login);
  EXPECT_EQ(settings().account_login_name(), "ann@mail.com");
  EXPECT_EQ(settings().account_login_password(), "s3cret%pw");
  EXPECT_TRUE(settings().get_is_masker(12));
  EXPECT_TRUE(settings().get_is_masker(34));
  EXPECT_FALSE(settings().get_is_masker(56));

  settings().del_masker(12);
  settings().del_masker(34);
  EXPECT_EQ(store.get_text("mask", "x"), "");
}

TEST_F(Device, APasswordInThePlainStoreMovesToProtectedStorage) {
  Store store(store_file());
  store.set_text("account_login_password", "old-pw");
  // The entry that is not a number is dropped while loading, and the list is written back as
  // "5,7," without a setter being called.
  store.set_text("mask", "5,x,7,");
  start(store);
  EXPECT_EQ(settings().account_login_password(), "old-pw");
  EXPECT_FALSE(store.contains("account_login_password"));
  EXPECT_EQ(secrets().get("account_login_password"), "old-pw");
  EXPECT_EQ(store.get_text("mask"), "5,7,");
}

TEST_F(Device, NothingIsSavedBeforeInit) {
  configuration early;
  // The value changes in memory though there is no store yet to write it to.
  early.set_sound(false);
  EXPECT_FALSE(early.sound());
  Store store(store_file());
  EXPECT_FALSE(store.contains("sound"));
}

}  // namespace
}  // namespace zerov
