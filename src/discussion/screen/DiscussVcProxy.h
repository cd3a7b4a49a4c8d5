// The logic of a discussion screen: loads the answer's detail and the pages
// of its follow-up entries, keeps the row list in display order without
// duplicates (the question, supplements and answer once all is loaded, the
// entries oldest first, the special row, then rows added in this visit),
// decides the header buttons by the viewer's role, and runs adopting,
// recommending, thanking, collecting and sending. Owned by its screen
// (std::make_shared); main thread. Rows reach the table on a later
// main-queue turn than the reply that brought them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "discussion/screen/DisTableViewAdapter.h"

namespace kelvo {

class Discuss;
class DiscussViewController;
class KXLoadingView;
class ServiceResultObject;
class SupplyQuestion;
class UIButton;
class UILabel;
class UITableView;
class UserAnswer;
class UserTalking;
class ViewingInquiry;

class DiscussVcProxy : public DisTableViewAdapterDelegate, public std::enable_shared_from_this<DiscussVcProxy> {
 public:
  static constexpr const char* kDeletedCodeText = "这个提问已经被删除了哦";
  static constexpr std::int64_t kDeletedCode = -1001;
  static constexpr std::int64_t kPageSize = 10;
  static constexpr const char* kFailEvent = "9012";
  static constexpr const char* kFirstTimeKey = "isfirst_discuss_preference";
  static constexpr const char* kAdoptedNotification = "godiscribe_perference";
  static constexpr const char* kRecommendAdoptText = "采纳答案可额外获得经验值哦";

  DiscussVcProxy();
  // Stops its detail request.
  ~DiscussVcProxy() override;

  // The first load: the placeholder, then the detail with the newest page.
  void startLoadData();
  void updateButtonState();
  // Collects the question, or uncollects a collected one.
  void handleCollectQuestion();
  // Adds the composer's follow-up at the end and sends it.
  void sendDiscuss(const std::shared_ptr<UserTalking>& talking);
  void adoptAnswer();
  void updateSpecialState();

  void disTableViewAdapterDelegateDidRetryGetBaseData(DisTableViewAdapter& adapter) override;
  void disTableViewAdapterDelegateDidGetMoreDiscusses(DisTableViewAdapter& adapter) override;
  void disTableViewAdapterDelegateDidRecommendAnswer(DisTableViewAdapter& adapter) override;
  void disTableViewAdapterDelegateDidAppreciateAnswer(DisTableViewAdapter& adapter) override;

  const std::shared_ptr<UserAnswer>& userAnswer() const { return userAnswer_; }
  void setUserAnswer(std::shared_ptr<UserAnswer> answer) { userAnswer_ = std::move(answer); }
  std::shared_ptr<DiscussViewController> discussController() const { return discussController_.lock(); }
  void setDiscussController(const std::shared_ptr<DiscussViewController>& screen) { discussController_ = screen; }
  const std::vector<std::shared_ptr<ViewingInquiry>>& discussArr() const { return discussArr_; }
  const std::vector<std::shared_ptr<SupplyQuestion>>& supplyQuestions() const { return supplyQuestions_; }
  std::int64_t dataOffset() const { return dataOffset_; }

  // Outlets of the screen's interface file.
  std::shared_ptr<DisTableViewAdapter> disTableViewAdapter;
  std::shared_ptr<UITableView> tableView;
  std::shared_ptr<UILabel> titleLabel;
  std::shared_ptr<UIButton> buttonMagic;
  std::shared_ptr<UIButton> buttonDoAdopt;
  std::shared_ptr<UILabel> labelRecommendAdopt;

 private:
  using Entries = std::vector<std::shared_ptr<Discuss>>;

  void getBaseDetail();
  void getMoreDiscusses();
  Entries setDataFrom(const Entries& page);
  void addExtraInquiry(Entries& target);
  void updateTitle();
  void addAudioView();
  void initRecommendAdoptLabel();
  // The adopt button and its hint, shown or hidden together.
  void showAdoptButton(bool shown);
  void collectQuestion();
  void disCollectQuestion();
  void scrollToNew();
  void handleAdoptResult(const std::shared_ptr<ServiceResultObject>& result, std::int64_t returnMoney,
                         std::int64_t returnJifen);
  void doRecommendAnswer();
  void handleRecommendResult(const std::shared_ptr<ServiceResultObject>& result, std::int64_t returnJifen);
  void handleAppreciateCallBack(const std::shared_ptr<ServiceResultObject>& result,
                                const std::shared_ptr<KXLoadingView>& loadingView);
  bool isShown(const Discuss& entry) const;
  bool isAsker() const;
  bool isAnswerer() const;
  // The titled waiting view with `title`, shown; null once the screen is gone.
  std::shared_ptr<KXLoadingView> showLoading(const char* title);
  void publishRows();

  std::shared_ptr<UserAnswer> userAnswer_;
  std::vector<std::shared_ptr<ViewingInquiry>> discussArr_;
  std::vector<std::shared_ptr<SupplyQuestion>> supplyQuestions_;
  std::weak_ptr<DiscussViewController> discussController_;
  std::int64_t dataOffset_ = 0;
  // The question, supplement and answer rows are in the list.
  bool extraInquiryAdded_ = false;
};

}  // namespace kelvo
