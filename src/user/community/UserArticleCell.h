// A thread of the user area's post lists (the user's own threads, the
// threads they replied to, another user's posts): the community topic row
// with the author shown as "我" when it is the logged-in user, the board as
// its only mark, and a more button in place of the long press. From the
// interface file "UserArticleCell"; held by its table, the delegate weakly.
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "community/view/CommunityListCell.h"

namespace kelvo {

class UIButton;

class UserArticleCell : public CommunityListCell {
 public:
  static constexpr const char* kName = "UserArticleCell";
  static constexpr const char* kReuseIdentifier = "UserArticleCellId";
  static constexpr const char* kMyselfName = "我";
  // The board mark's colour code (blue).
  static constexpr std::int64_t kBoardMarkColor = 3;

  explicit UserArticleCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                           std::string reuseIdentifier = kReuseIdentifier);
  ~UserArticleCell() override;
  static void registerNib();

  // The topic row's set-up, then every long press on the row's content is
  // turned off: the more button asks for the menu instead.
  void awakeFromNib() override;
  void setHeaderViewContent(const CommunityArticle& article) override;
  // The board's name, from the board list or else the thread's own, in
  // the grade tag.
  void setMark(const CommunityArticle& article) override;
  void onClickButtonMore(UIControl& sender);

  // The board name the mark shows for `article`.
  static std::string boardName(const CommunityArticle& article);

  // Outlet.
  std::shared_ptr<UIButton> buttonMore;
};

}  // namespace kelvo
