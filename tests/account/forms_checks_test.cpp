/*
 * Pins down the input checks of the account forms and the wrapping of the register password,
 * mostly through lists of accepted and refused samples. A failing sample is printed with its
 * message.
 */
#include <gtest/gtest.h>

#include "account/account_form.h"
#include "core/settings.h"
#include "support/test_app.h"

namespace zerov {
namespace {

TEST(FormChecks, Email) {
  for (const char* valid : {"a@b.cn", " a@b.cn", "a.b c@d.com", "x@y@z.com", "1@2.ab"})
    EXPECT_TRUE(is_email_valid(valid)) << valid;
  // The refused samples mark the limits: a second dot after the @, a hyphen or digit there, and a
  // trailing space fail, although a leading space and a second @ pass above.
  for (const char* invalid :
       {"", "@b.cn", "a@mail.b.cn", "a@b-c.cn", "a@b.c1", "a@b.cn ", "a@.cn", "a@b.", "ab.cn"})
    EXPECT_FALSE(is_email_valid(invalid)) << invalid;
}

TEST(FormChecks, PasswordAndCode) {
  // Forty characters still pass, while five are too few; letters alone are enough.
  const std::string forty(40, 'x');
  for (const std::string& valid : {std::string("abc123"), std::string("ABCDEF"), forty})
    EXPECT_TRUE(is_password_valid(valid)) << valid;
  // The last sample is split in two because a hex escape takes in all hex digits that follow, so
  // "12" would otherwise become part of it.
  for (const char* invalid : {"", "abc12", "abc_123", "abc 123",
                              "abc\xC3\xA9"
                              "12"})
    EXPECT_FALSE(is_password_valid(invalid)) << invalid;

  EXPECT_TRUE(is_security_valid("012345"));
  // Six full-width digits are refused too: the code must be six ASCII digits.
  for (const char* invalid : {"", "12345", "1234567", "12 345", "12a456", "１２３４５６"})
    EXPECT_FALSE(is_security_valid(invalid)) << invalid;
}

TEST(FormChecks, RegisterPasswordIsWrappedWithTheSettingsAffixes) {
  testing::TestApp client;  // the settings that the wrapping reads
  // "tqZN" + "abc123" + "bXLEW": 15 bytes, 20 characters.
  EXPECT_EQ(wrap_register_password("abc123"), "dHDlVgOgShToZ1CCJDHA");

  const Settings settings = Settings::parse(
      R"({"register_password_prefix": "abCD", "register_password_suffix": "eFGHI"})");
  EXPECT_EQ(settings.register_password.prefix, "abCD");
  EXPECT_EQ(settings.register_password.suffix, "eFGHI");
  // A key absent from the JSON keeps its default.
  EXPECT_EQ(Settings::parse("{}").register_password.prefix, "tqZN");
}

}  // namespace
}  // namespace zerov
