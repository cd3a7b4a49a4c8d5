// The social client bridge on the manual clock: token validity, the Weibo
// sign-on answered through the URL hand-off, logout, the open-interface
// friends and status requests against the loopback server, the invitation
// status text, and share results turned into notifications.
#include "social/SdkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

using testing::Reply;

// Every notification of one name posted while it lives.
class Heard {
 public:
  // The observer captures this, so a Heard must not be copied or moved while registered; the
  // destructor unregisters it.
  explicit Heard(const std::string& name)
      : token_(NotificationCenter::defaultCenter()->addObserver(name, nullptr,
                                                                [this](const Notification& n) { heard_.push_back(n); })) {}
  ~Heard() { NotificationCenter::defaultCenter()->removeObserver(token_); }
  const std::vector<Notification>& all() const { return heard_; }
  // Null when the notification's object holds no Value; at() throws when fewer than i + 1
  // notifications were heard.
  const Value* object(std::size_t i = 0) const { return std::any_cast<Value>(&heard_.at(i).object); }

 private:
  std::vector<Notification> heard_;
  ObserverToken token_;
};

// True when any logged SDK call starts with the prefix; rfind at position 0 is a prefix test.
bool logged(const std::string& prefix) {
  const auto& calls = SdkCallLog::calls();
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

class SdkManagerTest : public testing::SiteOverLoopback {
 protected:
  // Points the open interface at the loopback server and clears the call log and share state
  // before each test.
  SdkManagerTest() {
    WBHttpRequest::setOpenAPIBaseURL(server.baseUrl());
    SdkCallLog::clear();
    SocialShareStandIn::reset();
  }
  // Undoes the test: the API base, the topic reader and all six token keys. It then reloads oauth
  // from the now empty defaults and drains the main loop, so late callbacks cannot reach the next
  // test.
  ~SdkManagerTest() override {
    WBHttpRequest::setOpenAPIBaseURL(std::nullopt);
    WeiboManager::setTopicReader(nullptr);
    auto defaults = UserDefaults::standardUserDefaults();
    for (const char* key : {SdkManager::kSinaAccessTokenKey, SdkManager::kSinaUserIdKey, SdkManager::kSinaExpireDateKey,
                            SdkManager::kTXAccessTokenKey, SdkManager::kTXOpenIdKey, SdkManager::kTXExpireDateKey}) {
      defaults->removeObjectForKey(key);
    }
    SdkManager::sharedManager()->initOauth();
    SocialShareStandIn::reset();
    RunLoop::main().drain();
  }

  // The expiry is a Value so that a string, such as the empty one left by a logout, can be stored
  // as well as a number.
  static void storeSinaToken(const std::string& token, const Value& expiry) {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setString(token, SdkManager::kSinaAccessTokenKey);
    defaults->setString("1900000001", SdkManager::kSinaUserIdKey);
    defaults->setObject(expiry, SdkManager::kSinaExpireDateKey);
  }

  // The sign-on answered by the Weibo client, handed in as the phone does.
  static void answerSignOn(SocialShareOutcome outcome) {
    // The answer is the URL the client opens back; the test fails here if no request was pending.
    const auto url = SocialShareStandIn::answerPendingRequest(outcome);
    ASSERT_TRUE(url.has_value());
    EXPECT_TRUE(WeiboSDK::handleOpenURL(*url, SdkManager::sharedManager()));
  }

  std::shared_ptr<SdkManager> manager = SdkManager::sharedManager();
};

TEST_F(SdkManagerTest, ATokenIsValidOnlyWithMoreThanTenMinutesLeftInWholeSeconds) {
  // Truncating now puts every expiry below on whole seconds from it.
  const double now = std::trunc(currentDate());
  struct Row {
    const char* name;
    std::string token;
    Value expiry;
    bool valid;
  };
  // More than 600 seconds must remain: 601 passes, 600 fails, and 600.9 fails too.
  const std::vector<Row> rows = {
      {"600 s ahead", "t", now + 600, false},
      {"601 s ahead", "t", now + 601, true},
      // The fraction is cut before the subtraction.
      {"600.9 s ahead", "t", now + 600.9, false},
      {"empty token", "", now + 9000, false},
      {"no date after a logout", "t", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    storeSinaToken(row.token, row.expiry);
    EXPECT_EQ(manager->isValid(SdkManager::kSinaWeibo), row.valid);
    // The QQ token is read from its own keys; type 3 is no account.
    EXPECT_FALSE(manager->isValid(SdkManager::kQQ));
    // 3 is neither kSinaWeibo nor kQQ.
    EXPECT_FALSE(manager->isValid(3));
  }
  // A QQ token stored as a double with 700 seconds left passes the same threshold through its own
  // keys.
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString("q", SdkManager::kTXAccessTokenKey);
  defaults->setDouble(now + 700, SdkManager::kTXExpireDateKey);
  EXPECT_TRUE(manager->isValid(SdkManager::kQQ));
}

TEST_F(SdkManagerTest, ASignOnStoresTheTokenAndPostsSuccessACancelNothing) {
  Heard success(SdkManager::kSinaSuccessNotification);
  auto caller = std::make_shared<int>(0);
  auto other = std::make_shared<int>(1);
  // The second call replaces the first caller.
  manager->sinaWeiboOauth(other);
  manager->sinaWeiboOauth(caller);
  // The request is logged as JSON, redirecting to the server base plus "/" with scope "all".
  EXPECT_TRUE(logged(std::string("WeiboSDK sendRequest ") +
                     Value{{"kind", "WBAuthorizeRequest"}, {"redirectURI", server.baseUrl() + "/"}, {"scope", "all"}}
                         .dump()));
  // The latest asker binds.
  EXPECT_TRUE(manager->isSinaOauthCaller(caller.get()));
  EXPECT_FALSE(manager->isSinaOauthCaller(other.get()));

  // A cancel stores no token and posts no success.
  answerSignOn(SocialShareOutcome::kCancel);
  EXPECT_TRUE(success.all().empty());
  EXPECT_FALSE(manager->isValid(SdkManager::kSinaWeibo));

  // Sets the next answer: token, user id, and a 3600-second lifetime, above the 600-second
  // threshold.
  WeiboSDK::setAuthorizationAnswer("2.00abc", "1900000007", 3600);
  manager->sinaWeiboOauth(caller);
  answerSignOn(SocialShareOutcome::kSuccess);
  ASSERT_EQ(success.all().size(), 1u);
  ASSERT_NE(success.object(), nullptr);
  // The notification carries the user id and the token under these two keys.
  EXPECT_EQ(*success.object(), (Value{{"SinaUserId", "1900000007"}, {"SinaaccessToken", "2.00abc"}}));
  auto defaults = UserDefaults::standardUserDefaults();
  EXPECT_EQ(defaults->stringForKey(SdkManager::kSinaAccessTokenKey), "2.00abc");
  EXPECT_EQ(defaults->stringForKey(SdkManager::kSinaUserIdKey), "1900000007");
  EXPECT_TRUE(manager->isValid(SdkManager::kSinaWeibo));
  // A new start restores the stored token.
  manager->initOauth();
  EXPECT_EQ(manager->sinaWeiboOauthObject()->accessToken, "2.00abc");
}

TEST_F(SdkManagerTest, LogoutRevokesEvenWithoutATokenAndLeavesEmptyTexts) {
  // Logout calls logOutWithToken with tag 102 both ways, logged as "held" or "none".
  for (const bool signedOn : {false, true}) {
    SCOPED_TRACE(signedOn);
    SdkCallLog::clear();
    if (signedOn) {
      storeSinaToken("2.00abc", std::trunc(currentDate()) + 86400);
      manager->initOauth();
      ASSERT_EQ(manager->sinaWeiboOauthObject()->accessToken, "2.00abc");
    }
    manager->cleanAllOauth();
    EXPECT_TRUE(logged(std::string("WeiboSDK logOutWithToken ") + (signedOn ? "held" : "none") + " tag 102"));
    auto defaults = UserDefaults::standardUserDefaults();
    for (const char* key : {SdkManager::kSinaAccessTokenKey, SdkManager::kSinaUserIdKey, SdkManager::kSinaExpireDateKey}) {
      // The keys hold empty strings after logout rather than being removed.
      EXPECT_EQ(defaults->objectForKey(key), Value("")) << key;
    }
    EXPECT_FALSE(manager->isValid(SdkManager::kSinaWeibo));
    manager->initOauth();
    EXPECT_EQ(manager->sinaWeiboOauthObject()->accessToken, "");
  }
}

TEST_F(SdkManagerTest, FriendsPagesReachTheScreenAndAClosedConnectionFails) {
  storeSinaToken("2.00abc", std::trunc(currentDate()) + 86400);
  manager->initOauth();
  const Value users = Value::array({{{"idstr", "11"}, {"screen_name", "甲"}}, {{"idstr", "12"}, {"screen_name", "乙"}}});
  // Two users with a total of 45.
  server.route("GET", "/2/friendships/friends/bilateral.json", Reply::json({{"users", users}, {"total_number", 45}}));
  Heard friends(SdkManager::kSinaFriendsNotification);
  Heard failed(SdkManager::kSinaFriendsFailNotification);
  // Offset 2 goes out as page 2 with count 20, the stored user id and the stored token.
  manager->requestFriendsFromOffset(2, 20, SdkManager::kSinaWeibo);
  ASSERT_TRUE(waitFor([&] { return !friends.all().empty(); }));
  ASSERT_NE(friends.object(), nullptr);
  // The keys are renamed on the way to the screen: users becomes user_infos and total_number
  // becomes user_total_number.
  EXPECT_EQ(*friends.object(), (Value{{"user_infos", users}, {"user_total_number", 45}}));
  const auto sent = server.requestsTo("/2/friendships/friends/bilateral.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("uid"), "1900000001");
  EXPECT_EQ(sent[0].queryParam("count"), "20");
  EXPECT_EQ(sent[0].queryParam("page"), "2");
  EXPECT_EQ(sent[0].queryParam("access_token"), "2.00abc");

  // A closed connection, a non-JSON body and JSON without users each post one more failure, and no
  // further friends notification.
  for (const Reply& reply : {Reply::closed(), Reply::text("<html>"), Reply::json({{"total_number", 3}})}) {
    const std::size_t before = failed.all().size();
    server.route("GET", "/2/friendships/friends/bilateral.json", reply);
    manager->requestFriendsFromOffset(3, 20, SdkManager::kSinaWeibo);
    ASSERT_TRUE(waitFor([&] { return failed.all().size() > before; }));
  }
  EXPECT_EQ(friends.all().size(), 1u);
}

TEST_F(SdkManagerTest, QQAccountsSendAndPostNothing) {
  Heard friends(SdkManager::kSinaFriendsNotification);
  Heard failed(SdkManager::kSinaFriendsFailNotification);
  // QQ accounts send no request; the 0.2-second run gives any asynchronous post the time to
  // appear.
  manager->requestFriendsFromOffset(1, 20, SdkManager::kQQ);
  manager->inviteFriends({"@a "}, SdkManager::kQQ);
  RunLoop::main().runFor(0.2);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(friends.all().empty());
  EXPECT_TRUE(failed.all().empty());
}

TEST_F(SdkManagerTest, TheInvitationStatusIsPostedWithinItsLength) {
  // The update answer is never surfaced, so the request count is what the test waits on.
  server.route("POST", "/2/statuses/update.json", Reply::json({{"id", 1}}));
  manager->inviteFriends({"@小红 ", "@Lin "}, SdkManager::kSinaWeibo);
  // Nothing tells of the status's outcome: wait until its request ended.
  ASSERT_TRUE(waitFor([&] { return WBHttpRequest::runningCountForTesting() == 0; }));
  const auto sent = server.requestsTo("/2/statuses/update.json");
  // The posted status is exactly the text getWeiboContent builds for the same names, and a token
  // goes with it.
  EXPECT_EQ(sent[0].formField("status"), manager->getWeiboContent({"@小红 ", "@Lin "}));
  EXPECT_TRUE(sent[0].formField("access_token").has_value());
}

TEST_F(SdkManagerTest, TheStatusTextTakesTopicLandingPageAndCutNames) {
  const std::string head = "刚发现了一个做作业的神器，超级好用，叫#Kelvo作业#";
  const std::string landing = server.baseUrl() + "/apps/qk/fenxiang";
  // An empty topic adds no "#…#" part, and the names follow the landing page after one space, each
  // keeping its trailing space.
  WeiboManager::setTopicReader([] { return std::optional<std::string>(""); });
  EXPECT_EQ(manager->getWeiboContent({"@a ", "@b "}), head + "，你也赶紧试试吧" + landing + " @a @b ");

  WeiboManager::setTopicReader([] { return std::optional<std::string>("作业互助"); });
  const std::string fixed = head + "#作业互助#，你也赶紧试试吧" + landing + " ";
  EXPECT_EQ(manager->getWeiboContent({"@a "}), fixed + "@a ");

  // Names that do not fit: the last one is cut inside its text, and the
  // status is exactly the limit long.
  const std::size_t room = SdkManager::kStatusMaxLength - Text::utf16Length(fixed);
  const std::string longName = "@" + std::string(room, 'x') + " ";
  const std::string cut = manager->getWeiboContent({"@a ", longName});
  EXPECT_EQ(Text::utf16Length(cut), SdkManager::kStatusMaxLength);
  EXPECT_EQ(cut, fixed + "@a " + longName.substr(0, room - 3));
}

TEST_F(SdkManagerTest, ACutNeverSplitsAnEmoji) {
  struct Row {
    // getAtString joins the names and cuts them at max UTF-16 units.
    const char* name;
    std::vector<std::string> strings;
    std::size_t max;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"fits", {"@a ", "@b "}, 6, "@a @b "},
      {"cut inside a name", {"@abc ", "@def "}, 7, "@abc @d"},
      // The emoji takes units 2 and 3; a cut after unit 3 would split it.
      {"emoji at the cut", {"@x😀y "}, 3, "@x"},
      {"emoji just fits", {"@x😀y "}, 4, "@x😀"},
      {"no room", {"@a "}, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string cut = SdkManager::getAtString(row.strings, row.max);
    EXPECT_EQ(cut, row.expected);
    // Every cut must still be valid UTF-8.
    EXPECT_TRUE(Text::isValidUtf8(cut));
  }
}

TEST_F(SdkManagerTest, ShareAnswersBecomeResultNotifications) {
  // Each row sends one share request, answers it with success and hands the returned URL back to
  // its SDK through the manager.
  manager->initOauth();
  struct Row {
    const char* name;
    std::function<void()> send;
    std::function<bool(const std::string&)> handIn;
    const char* notification;
    const char* key;
  };
  const std::vector<Row> rows = {
      {"WeChat", [] { WXApi::sendReq(std::make_shared<SendMessageToWXReq>()); },
       [this](const std::string& url) { return WXApi::handleOpenURL(url, manager); }, "sh$wx", "SendToWeixin"},
      {"QQ", [] { QQApiInterface::sendReq(SendMessageToQQReq::reqWithContent(QQApiTextObject{"t"})); },
       [this](const std::string& url) { return QQApiInterface::handleOpenURL(url, manager); }, "sh$qq", "SendToQQ"},
      {"Weibo", [] { WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage({})); },
       [this](const std::string& url) { return WeiboSDK::handleOpenURL(url, manager); }, "sh$wb", "SendToSina"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Heard heard(row.notification);
    row.send();
    const auto url = SocialShareStandIn::answerPendingRequest(SocialShareOutcome::kSuccess);
    ASSERT_TRUE(url.has_value());
    EXPECT_TRUE(row.handIn(*url));
    ASSERT_EQ(heard.all().size(), 1u);
    // The manager is the sender, and the user info holds the service's result key.
    EXPECT_EQ(heard.all()[0].sender, manager.get());
    EXPECT_EQ(heard.all()[0].userInfoObjects.count(row.key), 1u);
    // The same answer handed in again is no answer.
    EXPECT_FALSE(row.handIn(*url));
    EXPECT_EQ(heard.all().size(), 1u);
  }
}

}  // namespace
}  // namespace kelvo
