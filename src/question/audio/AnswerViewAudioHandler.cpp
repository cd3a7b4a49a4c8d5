#include "question/audio/AnswerViewAudioHandler.h"

#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/RecordAudioViewController.h"

namespace kelvo {

std::shared_ptr<AnswerViewAudioHandler> AnswerViewAudioHandler::create() {
  std::shared_ptr<AnswerViewAudioHandler> handler(new AnswerViewAudioHandler);
  handler->audioPlayerManager_->setDelegate(handler);
  return handler;
}

AnswerViewAudioHandler::AnswerViewAudioHandler() : audioPlayerManager_(std::make_shared<AudioPlayerManager>()) {}

AnswerViewAudioHandler::~AnswerViewAudioHandler() = default;

void AnswerViewAudioHandler::attachRecordAudioView(RecordAudioViewController& view) {
  view.setDelegate(weak_from_this());
}

void AnswerViewAudioHandler::recordAudioViewWillStartRecordAudio(RecordAudioViewController&) {
  audioPlayerManager_->stopPlayer();
}

void AnswerViewAudioHandler::recordAudioViewWillStartPlayRecorder(RecordAudioViewController&) {
  audioPlayerManager_->stopPlayer();
}

bool AnswerViewAudioHandler::audioPlayerManagerTryPlayAudio(AudioPlayerManager&) { return true; }

}  // namespace kelvo
