// The content of a user's question, answer, supplement or discussion entry:
// text, an attached picture and a voice recording. A plain value object held
// by std::shared_ptr by the question and answer models; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "qa/model/Talking.h"

namespace kelvo {

class AudioSource;
class PhotoSource;

class UserTalking : public Talking {
 public:
  // Registers the class (and its base and the voice class) with the class
  // registry; once.
  static void registerClass();

  UserTalking();
  ~UserTalking() override;

  // A new talking with `text` and `photoURL`; each is the empty text (not
  // nullopt) when not given.
  static std::shared_ptr<UserTalking> talkingWithText(const std::optional<std::string>& text,
                                                      const std::optional<std::string>& photoURL);

  // The network address of the attached picture as the server gives it;
  // nullopt when none.
  std::optional<std::string> photoURL;
  // The attached voice recording; null when none.
  std::shared_ptr<AudioSource> audio;
  // The picture while it is being composed, uploaded and posted; null when
  // none.
  std::shared_ptr<PhotoSource> photo;
};

}  // namespace kelvo
