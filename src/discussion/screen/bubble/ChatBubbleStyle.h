// What the discussion's chat bubbles share: the screen width they lay out
// against, the bubble picture of a writer (their skin, mirrored on the
// left, or the default bubble), the voice player look of a writer, the
// copy rule of a row's text, and the fixed measures of their interface
// files. Free functions; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

struct BubblePlayer;
class InquiryPlayerManager;
class KXImageView;
class KXRemixView;
class UIImage;
class UIImageView;
class UIView;
class UILabel;
class User;
class ViewingInquiry;

namespace ChatBubbleStyle {

inline constexpr const char* kDefaultLeftBubble = "image_bubble_left.png";
inline constexpr const char* kDefaultRightBubble = "image_bubble_right.png";
inline constexpr const char* kDefaultHead = "image_user_rank_default_small.png";
inline constexpr const char* kToMe = "对 我 说:";
inline constexpr const char* kToUserFormat = "对 %@ 说:";
// The default player looks without a skin.
inline constexpr long long kDefaultLeftPlayerId = 3;
inline constexpr long long kDefaultRightPlayerId = 1;
// Heights fixed by the interface files.
inline constexpr CGFloat kLineHeight = 15;  // the addressee line and the date
inline constexpr CGFloat kPictureSide = 64;
inline constexpr CGFloat kTextFontSize = 15;

CGFloat screenWidth();
// The text frames of the two sides (the measuring frames of the heights).
CGRect leftTextFrame();
CGRect rightTextFrame();

// Shows the writer's skin in `bubble` (mirrored on the left) or the
// default bubble of that side.
void showBubble(UIImageView& bubble, const std::shared_ptr<User>& writer, bool left);
// Makes the bubble picture cover `bubble` again after the bubble was
// resized: a mirrored picture keeps its own size when its superview grows.
void fillBubble(UIImageView& picture, const UIView& bubble);
// The voice player look of the writer's skin on that side (may be none);
// without a usable skin the default look of the side.
std::shared_ptr<BubblePlayer> playerLook(const std::shared_ptr<User>& writer, bool left);
// The addressee line of the row, or nothing when it names nobody.
std::optional<std::string> addresseeText(const ViewingInquiry& row);
// Copying is for the question's text, and for the answer's author, the
// question's asker and the row's writer.
bool mayCopy(const ViewingInquiry& row);
// The row's parts.
std::string text(const ViewingInquiry& row);
std::string photoURL(const ViewingInquiry& row);
bool hasAudio(const ViewingInquiry& row);

// The date line of a right bubble in send state `state`: "发送中...",
// "刚刚", "发送失败" with `redFail` shown, or `date` for a loaded row; any
// other state changes nothing.
void showSendState(int state, const std::string& date, UILabel& label, UIView& redFail);
// Shows the player of the row's voice in `background` (emptied first), or
// hides the background for a row without voice.
void showPlayer(UIView& background, const ViewingInquiry& row, const std::shared_ptr<InquiryPlayerManager>& manager,
                const std::shared_ptr<BubblePlayer>& look);

// Interface-file helpers: a label of `fontSize` in grey `grey`/255 added
// to `parent`; a bubble view at `frame` with its picture filling it.
std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize, int grey);
std::shared_ptr<UIView> addBubble(const std::shared_ptr<UIView>& parent, CGRect frame,
                                  std::shared_ptr<UIImageView>& picture);

// The parts of a content view's bubble that both sides lay out alike.
struct ContentParts {
  UILabel& toUserName;
  KXRemixView& text;
  UIView& viewImage;
  KXImageView& imageContent;
  UILabel& date;
};
// Where the layout of the parts ended: the cursor under the last part and
// the widest part (the bubble's width base).
struct ContentLayout {
  CGFloat y = 0;
  CGFloat widthBase = 0;
};
// Lays out the addressee line, the text (back at `textFrame` first) and
// the picture (`localImage` when the row has no picture address; the
// picture goes to x `pictureX` when given) from the top of the bubble; the
// date gets the row's date text but stays where it is.
ContentLayout layoutContent(const ViewingInquiry& row, const ContentParts& parts, CGRect textFrame,
                            std::optional<CGFloat> pictureX, const std::shared_ptr<UIImage>& localImage,
                            const std::string& dateText);
// The bubble's width for a width base: 24 and 18 around it, at least 50.
CGFloat bubbleWidth(CGFloat widthBase);
// The height of a content view's bubble for the row, as its layout makes
// it (no floor): the text measured at the side's width.
CGFloat contentBubbleHeight(const ViewingInquiry& row, bool left);

}  // namespace ChatBubbleStyle
}  // namespace kelvo
