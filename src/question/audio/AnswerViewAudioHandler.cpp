#include "question/audio/AnswerViewAudioHandler.h"

#include <optional>
#include <utility>
#include <variant>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "capture/model/AudioSource.h"
#include "capture/model/PhotoSource.h"
#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/RecordAudioViewController.h"
#include "photosearch/propose/AudioProposeViewController.h"
#include "photosearch/propose/BaseProposeViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "qa/draft/AnswerDraft.h"
#include "qa/draft/DraftManager.h"
#include "qa/model/UserQuestion.h"

namespace kelvo {

std::shared_ptr<AnswerViewAudioHandler> AnswerViewAudioHandler::create() {
  std::shared_ptr<AnswerViewAudioHandler> handler(new AnswerViewAudioHandler);
  handler->init();
  return handler;
}

AnswerViewAudioHandler::AnswerViewAudioHandler() : draftManager_(DraftManager::getInstance()) {}

AnswerViewAudioHandler::~AnswerViewAudioHandler() = default;

void AnswerViewAudioHandler::init() {
  audioPlayerManager_ = initAudioPlayManager();
  if (audioPlayerManager_) audioPlayerManager_->setDelegate(weak_from_this());
}

std::shared_ptr<AudioPlayerManager> AnswerViewAudioHandler::initAudioPlayManager() {
  return std::make_shared<AudioPlayerManager>();
}

std::shared_ptr<BaseProposeViewController> AnswerViewAudioHandler::makeComposer(std::uint64_t type) const {
  std::shared_ptr<BaseProposeViewController> composer;
  switch (type) {
    case kTypeSupply:
      composer = BaseProposeViewController::initWithNibName(BaseProposeViewController::kNibNoAudio);
      break;
    case kTypeAnswer:
      composer = BaseProposeViewController::initWithNibName(BaseProposeViewController::kNibAudio);
      break;
    case kTypeAudioAnswer:
      composer = std::make_shared<AudioProposeViewController>();
      break;
    default:
      return nullptr;
  }
  const bool supply = type == kTypeSupply;
  composer->view();  // its controls exist from here on
  if (const auto& button = composer->proposeButton()) {
    button->setTitle(supply ? noAudioProposeButtonTitle_ : std::string(kSendButtonTitle), UIControlStateNormal);
  }
  composer->setProposeTextViewPlaceHolder(supply ? kSupplyPlaceholder : kAnswerPlaceholder);
  composer->setMaxInputTextCount(supply ? kSupplyTextLimit : kAnswerTextLimit);
  return composer;
}

void AnswerViewAudioHandler::resetProposeViewController(const std::shared_ptr<UIViewController>& host,
                                                        std::uint64_t type,
                                                        const std::shared_ptr<ProposeContentDelegate>& delegate) {
  replaceComposer(host, type, delegate, false);
}

void AnswerViewAudioHandler::resetNoProposeViewController(const std::shared_ptr<UIViewController>& host,
                                                          std::uint64_t type,
                                                          const std::shared_ptr<ProposeContentDelegate>& delegate) {
  replaceComposer(host, type, delegate, true);
}

void AnswerViewAudioHandler::replaceComposer(const std::shared_ptr<UIViewController>& host, std::uint64_t type,
                                             const std::shared_ptr<ProposeContentDelegate>& delegate, bool hidden) {
  // What the user typed, picked and recorded goes over to the new composer.
  std::optional<std::string> text;
  std::shared_ptr<PhotoSource> picture;
  std::shared_ptr<AudioSource> recording;
  const auto old = proposeViewController_;
  if (old) {
    // The composer leaving a host on show hears it go: it stops following
    // the keyboard.
    if (old->appearance() == UIViewController::Appearance::Appeared ||
        old->appearance() == UIViewController::Appearance::Appearing) {
      old->beginAppearanceTransition(false, false);
      old->endAppearanceTransition();
    }
    old->willMoveToParentViewController(nullptr);
    old->view()->removeFromSuperview();
    old->removeFromParentViewController();
    text = old->proposeText();
    picture = old->proposeImage();
    if (auto voice = std::dynamic_pointer_cast<AudioProposeViewController>(old)) recording = voice->recorder();
  }
  auto composer = makeComposer(type);
  if (!composer) composer = old;
  if (!composer || !host) return;
  proposeViewController_ = composer;
  composer->setDelegate(delegate);

  const auto& view = composer->view();
  CGRect frame = view->frame();
  frame.origin.y = host->view()->bounds().size.height - kBarHeight;
  if (!hidden) frame.size.width = UIScreen::mainScreen()->bounds().size.width;
  view->setFrame(frame);

  host->addChildViewController(composer);
  host->view()->addSubview(view);
  composer->didMoveToParentViewController(host);
  // A composer put into a host already on show (after its first load, a
  // login, the guide closed) hears the appearance the host heard before
  // it: from its did-appear on it rises and falls with the keyboard. A
  // host still appearing ends the change for it.
  if (host->appearance() == UIViewController::Appearance::Appeared) {
    composer->beginAppearanceTransition(true, false);
    composer->endAppearanceTransition();
  } else if (host->appearance() == UIViewController::Appearance::Appearing) {
    composer->beginAppearanceTransition(true, false);
  }
  if (hidden) view->setHidden(true);
  composer->addBackgroundRecognizer(host->view());

  // Setting the placeholder again resets the text view.
  const std::string placeholder = composer->proposeTextViewPlaceHolder();
  composer->setProposeTextViewPlaceHolder(placeholder);
  if (text) composer->setProposeText(*text);
  composer->setProposeImage(picture);

  if (type == kTypeSupply) view->setHidden(true);
  if (auto voice = std::dynamic_pointer_cast<AudioProposeViewController>(composer)) {
    voice->recordAudioViewController()->setDelegate(weak_from_this());
    voice->setRecorder(recording);
  }
}

void AnswerViewAudioHandler::saveDraftForQuestion(const std::shared_ptr<UserQuestion>& question) {
  auto center = UserCenter::myUserCenter();
  if (question && question->proposer && center->isMyself(*question->proposer)) return;
  auto draft = std::make_shared<AnswerDraft>();
  if (question) draft->qId = question->questionId;
  if (proposeViewController_) draft->content = proposeViewController_->proposeText();
  if (auto store = draftManager_.lock()) store->saveDraft(draft, DraftManager::kDraftTypeAnswer, center->myUser());
}

void AnswerViewAudioHandler::loadDraftForQuestion(const std::shared_ptr<UserQuestion>& question) {
  auto store = draftManager_.lock();
  if (!store) return;
  DraftTaken taken =
      store->getDraftWithUser(UserCenter::myUserCenter()->myUser(), DraftManager::kDraftTypeAnswer, question);
  const auto* draft = std::get_if<std::shared_ptr<Draft>>(&taken);
  if (!draft || !*draft || !(*draft)->content) return;
  std::weak_ptr<AnswerViewAudioHandler> weak = weak_from_this();
  dispatchMainAfter(kDraftDelaySeconds, [weak, text = *(*draft)->content] {
    auto self = weak.lock();
    if (self && self->proposeViewController_) self->proposeViewController_->setProposeText(text);
  });
}

void AnswerViewAudioHandler::recordAudioViewWillStartRecordAudio(RecordAudioViewController&) {
  if (audioPlayerManager_) audioPlayerManager_->stopPlayer();
}

void AnswerViewAudioHandler::recordAudioViewWillStartPlayRecorder(RecordAudioViewController&) {
  if (audioPlayerManager_) audioPlayerManager_->stopPlayer();
}

bool AnswerViewAudioHandler::audioPlayerManagerTryPlayAudio(AudioPlayerManager&) {
  return !proposeViewController_ || proposeViewController_->foldProposeView();
}

}  // namespace kelvo
