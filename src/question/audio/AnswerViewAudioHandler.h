// What a screen with a bottom composer keeps besides its views: the composer
// for the viewer (supplement, answer, or answer with voice), placed at the
// bottom of the host and swapped without losing what was typed, picked or
// recorded; the screen's voice players (its AudioPlayerManager, whose
// delegate it is), stopped when a recording starts or plays back and
// allowed to play only when the composer agrees to fold; and the viewer's
// unfinished answer text, kept per question in the draft store. Owned by
// its host screen (create(), or a subclass's own); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/voice/PlayAudioEnabled.h"
#include "capture/voice/RecordAudioViewDelegate.h"

namespace kelvo {

class AudioPlayerManager;
class BaseProposeViewController;
class DraftManager;
class ProposeContentDelegate;
class UIViewController;
class UserQuestion;

class AnswerViewAudioHandler : public RecordAudioViewDelegate,
                               public PlayAudioEnabled,
                               public std::enable_shared_from_this<AnswerViewAudioHandler> {
 public:
  // The composer types.
  enum ProposeType : std::uint64_t { kTypeSupply = 0, kTypeAnswer = 1, kTypeAudioAnswer = 2 };
  static constexpr const char* kSupplyButtonTitle = "补充";
  static constexpr const char* kSendButtonTitle = "发送";
  static constexpr const char* kSupplyPlaceholder = "请输入补充内容或图片";
  static constexpr const char* kAnswerPlaceholder = "请输入回答内容或图片";
  static constexpr std::uint64_t kSupplyTextLimit = 300;
  static constexpr std::uint64_t kAnswerTextLimit = 1000;
  // The composer's bar height: its view's top is this far above the host's
  // bottom.
  static constexpr double kBarHeight = 50;
  // How long after loadDraftForQuestion the draft's text goes in.
  static constexpr double kDraftDelaySeconds = 0.1;

  // init: the player manager from initAudioPlayManager, delegate set.
  static std::shared_ptr<AnswerViewAudioHandler> create();
  ~AnswerViewAudioHandler() override;

  const std::shared_ptr<BaseProposeViewController>& proposeViewController() const { return proposeViewController_; }
  const std::shared_ptr<AudioPlayerManager>& audioPlayerManager() const { return audioPlayerManager_; }
  // The supplement composer's send title; "补充" unless set.
  const std::string& noAudioProposeButtonTitle() const { return noAudioProposeButtonTitle_; }
  void setNoAudioProposeButtonTitle(std::string title) { noAudioProposeButtonTitle_ = std::move(title); }

  // Replaces the composer by one of `type` at the bottom of `host` (a child
  // controller of it), keeping the text, picture and recording of the one
  // it replaces; an unknown type keeps the old composer. The supplement
  // composer starts hidden. Requires: held by a std::shared_ptr.
  void resetProposeViewController(const std::shared_ptr<UIViewController>& host, std::uint64_t type,
                                  const std::shared_ptr<ProposeContentDelegate>& delegate);
  // The same for a host that never shows the composer: it keeps its own
  // width and is hidden whatever the type.
  void resetNoProposeViewController(const std::shared_ptr<UIViewController>& host, std::uint64_t type,
                                    const std::shared_ptr<ProposeContentDelegate>& delegate);

  // Keeps the composer's text as the logged-in viewer's answer draft of the
  // question; nothing when the viewer asked it.
  void saveDraftForQuestion(const std::shared_ptr<UserQuestion>& question);
  // Takes the viewer's answer draft of the question (handed out once) and,
  // when it has text, puts it into the composer of that moment 0.1 s later.
  void loadDraftForQuestion(const std::shared_ptr<UserQuestion>& question);

  // RecordAudioViewDelegate: the screen's voice stops.
  void recordAudioViewWillStartRecordAudio(RecordAudioViewController& view) override;
  void recordAudioViewWillStartPlayRecorder(RecordAudioViewController& view) override;
  // PlayAudioEnabled: a voice may start when the composer folds (never
  // while it records).
  bool audioPlayerManagerTryPlayAudio(AudioPlayerManager& manager) override;

 protected:
  AnswerViewAudioHandler();
  // Makes the player manager (initAudioPlayManager) and becomes its
  // delegate; called once by the creator after construction.
  void init();
  // The player manager a host's cells use; a subclass returns its own kind.
  virtual std::shared_ptr<AudioPlayerManager> initAudioPlayManager();

 private:
  void replaceComposer(const std::shared_ptr<UIViewController>& host, std::uint64_t type,
                       const std::shared_ptr<ProposeContentDelegate>& delegate, bool hidden);
  std::shared_ptr<BaseProposeViewController> makeComposer(std::uint64_t type) const;

  std::shared_ptr<BaseProposeViewController> proposeViewController_;
  std::shared_ptr<AudioPlayerManager> audioPlayerManager_;
  std::string noAudioProposeButtonTitle_ = kSupplyButtonTitle;
  std::weak_ptr<DraftManager> draftManager_;
};

}  // namespace kelvo
