// Registration end to end: what is sent, and the login record it writes (or
// leaves alone).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/register/GetPhoneCaptchaService.h"
#include "account/register/PhoneRegisterUserService.h"
#include "account/register/RegisterUserObject.h"
#include "account/register/RegisterUserService.h"
#include "account/register/TalLetRegisterUserService.h"
#include "account/register/VericificationCodeService.h"
#include "account/session/SessionOverLoopback.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

using testing::Reply;

class RegisterOverLoopback : public testing::SessionOverLoopback {
 protected:
  RegisterOverLoopback() {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setString("old-account", "LoginUserID");
    defaults->setString("old-digest", "LoginUserPwKey");
    defaults->setString("quick", "LoginUserAutoID");
    defaults->setString("quick-digest", "LoginUserAutoPwKey");
  }

  static Value records() {
    Value all = Value::object();
    for (const char* key :
         {"LoginUserID", "LoginUserPwKey", "LoginUserAutoID", "LoginUserAutoPwKey", "UserRemindedBindingPhoneKey"}) {
      all[key] = UserDefaults::standardUserDefaults()->objectForKey(key);
    }
    return all;
  }

  std::shared_ptr<ServiceResultObject> registerByPhone(const std::shared_ptr<PhoneRegisterObject>& request) {
    std::shared_ptr<ServiceResultObject> outcome;
    PhoneRegisterUserService::getInstance()->startRegister(
        request, caller,
        [&](const std::shared_ptr<RegisterUserObject>& r, const std::shared_ptr<ServiceResultObject>& result) {
          EXPECT_EQ(r, request);
          outcome = result;
        });
    EXPECT_TRUE(waitFor([&] { return outcome != nullptr; }));
    return outcome;
  }

  static std::shared_ptr<PhoneRegisterObject> phoneRequest() {
    auto request = PhoneRegisterObject::object();
    request->phoneNumber = "13800138000";
    request->phoneCaptcha = "1234";
    request->username = "小明";
    request->password = "secret";
    return request;
  }

  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(RegisterOverLoopback, ASuccessSendsTheDigestAndWritesTheNormalLoginRecord) {
  struct Row {
    const char* name;
    long long code;
  };
  for (const Row& row : {Row{"code zero", 0}, Row{"code one", 1}}) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/mobile/phoneNumberReg.json", Reply::json(envelope(row.code, {{"talletId", 90055}})));
    server.clearRecords();
    auto request = phoneRequest();

    auto result = registerByPhone(request);

    ASSERT_TRUE(result->success());
    const auto sent = server.requestsTo("/mobile/phoneNumberReg.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].formField("pwd"), kDigest);
    EXPECT_EQ(sent[0].formField("phoneNumber"), "13800138000");
    EXPECT_EQ(sent[0].formField("captcha"), "1234");
    EXPECT_EQ(sent[0].formField("nickName"), "小明");
    EXPECT_EQ(request->password, kDigest);
    EXPECT_EQ(request->talletId, "90055");
    const Value written = records();
    EXPECT_EQ(written["LoginUserID"], "90055");
    EXPECT_EQ(written["LoginUserPwKey"], kDigest);
    EXPECT_TRUE(written["LoginUserAutoID"].is_null());
    EXPECT_TRUE(written["LoginUserAutoPwKey"].is_null());
    EXPECT_EQ(written["UserRemindedBindingPhoneKey"], true);
    EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, "1901");
  }
}

TEST_F(RegisterOverLoopback, AFailureOrASuccessWithoutTheAccountNumberKeepsThePreviousRecord) {
  struct Row {
    const char* name;
    Reply reply;
    long long code;
  };
  const Row rows[] = {
      {"server refuses", Reply::json(envelope(-72)), -72},
      // The digest without its account would destroy the last login record.
      {"success without the number", Reply::json(envelope(0, {{"other", 1}})), ServiceResultObject::kMalformedReply},
      {"not JSON", Reply::text("oops"), ServiceResultObject::kMalformedReply},
  };
  const Value before = records();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/mobile/phoneNumberReg.json", row.reply);
    auto request = phoneRequest();
    auto result = registerByPhone(request);
    EXPECT_EQ(result->code, row.code);
    EXPECT_EQ(request->password, kDigest);
    EXPECT_EQ(records(), before);
  }
}

TEST_F(RegisterOverLoopback, NicknameRegistrationSendsItsFields) {
  server.route("POST", "/mobile/zhuce.json", Reply::json(envelope(0, {{"talletId", 7}})));
  auto request = TalletRegisterObject::object();
  request->username = "nick";
  request->password = "secret";
  request->captcha = "ab12";
  bool done = false;
  TalLetRegisterUserService::getInstance()->startRegister(
      request, caller,
      [&](const std::shared_ptr<RegisterUserObject>&, const std::shared_ptr<ServiceResultObject>&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done; }));
  const auto sent = server.requestsTo("/mobile/zhuce.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("pwd"), kDigest);
  EXPECT_EQ(sent[0].formField("nickName"), "nick");
  EXPECT_EQ(sent[0].formField("captcha"), "ab12");
  EXPECT_EQ(records()["LoginUserID"], "7");
}

TEST_F(RegisterOverLoopback, TheSmsCodeRequestSendsTheImageCaptchaOnlyWhenTyped) {
  struct Row {
    const char* name;
    std::optional<std::string> imageCaptcha;
    std::optional<std::string> sent;
  };
  const Row rows[] = {
      {"typed", "x9", "x9"},
      {"empty", "", std::nullopt},
      {"none", std::nullopt, std::nullopt},
  };
  server.route("GET", "/mobile/phoneCaptcha.json", Reply::json(envelope(-11)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    std::shared_ptr<ServiceResultObject> outcome;
    GetPhoneCaptchaService::getInstance()->startGetCaptcha(
        "13800138000", row.imageCaptcha, caller, [&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
    ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
    EXPECT_EQ(outcome->code, -11);
    const auto sent = server.requestsTo("/mobile/phoneCaptcha.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryParam("phoneNumber"), "13800138000");
    EXPECT_TRUE(sent[0].queryParam("forRegiest").has_value());
    EXPECT_EQ(sent[0].queryParam("captcha"), row.sent);
  }
}

TEST_F(RegisterOverLoopback, TheInvitationCodeIsPostedAndTheServersResultHandedBack) {
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  Value refused = envelope(-6);
  refused["result"]["resultCode"]["detail"] = "邀请码无效";
  const Row rows[] = {
      {"accepted", Reply::json(envelope(0)), 0},
      {"refused", Reply::json(refused), -6},
      {"no reply", Reply::closed(), ServiceResultObject::kNoNetwork},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("POST", "/mobile/adinvinfo.json", row.reply);
    std::shared_ptr<ServiceResultObject> outcome;
    VericificationCodeService::getInstance()->startVerificateInvitationCode(
        "K7Q2", caller, [&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
    ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
    EXPECT_EQ(outcome->code, row.code);
    if (row.code == -6) {
      EXPECT_EQ(outcome->detail, "邀请码无效");
    }
    const auto sent = server.requestsTo("/mobile/adinvinfo.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].formField("inviteCode"), "K7Q2");
  }
}

TEST_F(RegisterOverLoopback, TheCaptchaPictureIsFetchedAsRawBytesAndAnythingElseGivesNoPicture) {
  auto png = ImageCodec::encodePng(*CGImage::create(3, 2, Bytes(3 * 2 * 4, 200)));
  ASSERT_TRUE(png.ok());
  struct Row {
    const char* name;
    Reply reply;
    bool picture;
  };
  const Row rows[] = {
      {"a picture", Reply::text(std::string(png->begin(), png->end()), "image/png"), true},
      {"not a picture", Reply::text("<html>busy</html>", "text/html"), false},
      {"a server error", Reply::text("", "text/plain", 503), false},
      {"no reply", Reply::closed(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("GET", "/captcha4m.json", row.reply);
    bool called = false;
    std::shared_ptr<UIImage> picture;
    TalLetRegisterUserService::getInstance()->startGetCaptcha(caller, [&](const std::shared_ptr<UIImage>& image) {
      called = true;
      picture = image;
    });
    ASSERT_TRUE(waitFor([&] { return called; }));
    EXPECT_EQ(picture != nullptr, row.picture);
    if (picture) {
      EXPECT_EQ(picture->CGImage()->width(), 3u);
    }
    EXPECT_EQ(server.requestsTo("/captcha4m.json").size(), 1u);
  }
}

}  // namespace
}  // namespace kelvo
