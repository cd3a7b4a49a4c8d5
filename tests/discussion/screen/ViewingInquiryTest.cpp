// A follow-up row sending itself against the loopback fixture server: its
// send states as its bubble hears them, the photo it encodes (or not), the
// failure toast, and a row whose screen went while it was sending.
#include "discussion/screen/ViewingInquiry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "capture/model/PhotoSource.h"
#include "platform/foundation/Json.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "QuestionOverLoopback.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::shownToastTexts;

// Path each follow-up is posted to; the tests route replies on it and count the requests it
// received.
constexpr const char* kChatPath = "/mobile/achat.json";

// Keeps every send state the row reports, in order, so a test can check the whole run of
// transitions rather than only where it ended.
class StateLog : public ViewIngInquiryDelegate {
 public:
  // Reads the state off the row at the moment of the callback, so the log holds what the bubble
  // would show at each change.
  void viewingInquiryStateDidChange(ViewingInquiry& row) override { states.push_back(row.inquiry()->inquiryState); }
  std::vector<std::int32_t> states;
};

// Builds follow-up rows asked by the fixture's user on answer 88 of the fixture's question, all
// reporting to one shared log.
class FollowUp : public testing::QuestionOverLoopback {
 protected:
  // With an image, the image goes both into a new photo on the entry's content and onto the row
  // itself, so the row has something to encode when it sends.
  std::shared_ptr<ViewingInquiry> row(const std::string& text, std::shared_ptr<UIImage> image = nullptr) {
    auto answer = std::make_shared<UserAnswer>();
    answer->answerId = 88;
    answer->question = question;
    auto entry = std::make_shared<Discuss>();
    entry->answer = answer;
    entry->inquirer = me;
    entry->content = UserTalking::talkingWithText(text, std::nullopt);
    if (image) {
      entry->content->photo = std::make_shared<PhotoSource>();
      entry->content->photo->setImage(image);
    }
    auto r = std::make_shared<ViewingInquiry>();
    r->setInquiry(entry);
    r->setImage(std::move(image));
    r->setDelegate(log);
    return r;
  }
  // True once the row leaves kSending, whether it ended sent or failed; false if waitFor gives up
  // first.
  bool settled(const std::shared_ptr<ViewingInquiry>& r) {
    return waitFor([&] { return r->inquiry()->inquiryState != Discuss::kSending; });
  }
  // Needs an exact match with the text of a toast that was shown.
  static bool toastShows(const std::string& text) {
    const auto toasts = shownToastTexts();
    return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
  }

  // One log for every row a test builds, so states keep adding up across resends of the same row.
  std::shared_ptr<StateLog> log = std::make_shared<StateLog>();
};

TEST_F(FollowUp, SentRowIsSentJustNowAndAFailedOneIsResentFromSending) {
  // Replies are used in order: the first post fails with code 7 and a message, and the second
  // succeeds with message id 901.
  server.route("POST", kChatPath,
               std::vector<Reply>{Reply::json(failure(7, "稍后再试")), Reply::json(envelope(0, {{"msgId", 901}}))});
  auto r = row("还有一步不懂");
  r->send();
  // Sending is reported inside send() itself, before any reply can arrive.
  EXPECT_EQ(log->states, (std::vector<std::int32_t>{Discuss::kSending}));
  ASSERT_TRUE(settled(r));
  EXPECT_EQ(r->inquiry()->inquiryState, Discuss::kSendFailed);
  EXPECT_TRUE(toastShows("稍后再试"));

  r->send();
  EXPECT_EQ(r->inquiry()->inquiryState, Discuss::kSending) << "a resend shows sending at once";
  ASSERT_TRUE(settled(r));
  EXPECT_EQ(log->states, (std::vector<std::int32_t>{Discuss::kSending, Discuss::kSendFailed, Discuss::kSending,
                                                    Discuss::kSent}));
  // The id comes from the reply's msgId, and the submit time is set on the device when the send
  // succeeds.
  EXPECT_EQ(r->inquiry()->inquiryId, 901);
  EXPECT_EQ(r->inquiry()->submitTime, "刚刚");
  // Both attempts reach the server, and the resend carries the question id and the answer id 88 as
  // form fields.
  const auto sent = server.requestsTo(kChatPath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].formField("qid"), kQuestionId);
  EXPECT_EQ(sent[1].formField("aid"), "88");
}

TEST_F(FollowUp, PhotoIsEncodedOnlyWhileItHasNoAddress) {
  // Uploads are routed as well, so a row with a new photo can finish its send.
  routeUpload();
  server.route("POST", kChatPath, Reply::json(envelope(0, {{"msgId", 902}})));
  // A photo whose address came in an earlier attempt keeps the bytes that
  // attempt sent.
  const Bytes earlier = {0xFF, 0xD8, 0x01, 0x02};
  struct Row {
    const char* name;
    bool image;
    bool uploaded;
  };
  const std::vector<Row> rows = {
      {"no photo", false, false},
      {"a new photo", true, false},
      {"a photo with its address", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Records are cleared for each row so the upload count checked below belongs to this row
    // alone.
    server.clearRecords();
    auto r = this->row("看图", row.image ? cameraPhoto()->image() : nullptr);
    // An address and bytes set before sending make the photo look uploaded by an earlier attempt.
    if (row.uploaded) {
      r->inquiry()->content->photoURL = kPicUrl;
      r->inquiry()->content->photo->setData(earlier);
    }
    r->send();
    ASSERT_TRUE(settled(r));
    const auto& photo = r->inquiry()->content->photo;
    if (!row.image) {
      EXPECT_TRUE(!photo || photo->empty()) << "nothing to encode";
      EXPECT_EQ(r->inquiry()->inquiryState, Discuss::kSent);
    } else if (row.uploaded) {
      EXPECT_EQ(photo->data(), earlier) << "not encoded again";
    } else {
      ASSERT_TRUE(photo->data() && photo->data()->size() > 4);
      EXPECT_EQ((*photo->data())[0], 0xFF) << "a JPEG";
      EXPECT_EQ((*photo->data())[1], 0xD8);
      EXPECT_EQ(server.requestsTo(kUploadPath).size(), 1u);
      EXPECT_EQ(r->inquiry()->inquiryState, Discuss::kSent);
    }
  }
}

TEST_F(FollowUp, RowWhoseScreenWentWhileSendingIsStillPostedOnceAndItsFailureShown) {
  // The failing reply is held back 0.3 s so the row's last owner can let go of it before the reply
  // arrives.
  Reply slow = Reply::json(failure(9, "发送失败了"));
  slow.delaySeconds = 0.3;
  server.route("POST", kChatPath, slow);
  std::weak_ptr<ViewingInquiry> weak;
  {
    auto r = row("走之前发的");
    weak = r;
    r->send();
  }
  // The row must be freed once its send is over; the request count, the last logged state and the
  // toast show the send still ran to its end.
  ASSERT_TRUE(waitFor([&] { return weak.expired(); }));
  EXPECT_EQ(server.requestsTo(kChatPath).size(), 1u);
  EXPECT_EQ(log->states.back(), Discuss::kSendFailed);
  EXPECT_TRUE(toastShows("发送失败了"));
}

}  // namespace
}  // namespace kelvo
