// Message-box replies: every module's page read by hand and, for modules 4
// to 8, through the mapping configurations, then as each module's request
// takes it from the site; and a visitor's broadcast list as kept on disk,
// read back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSite.h"
#include "FuzzSupport.h"
#include "messages/MessagesRegistration.h"
#include "messages/model/CommunityMessage.h"
#include "messages/model/ModuleMessage.h"
#include "messages/service/MessageGettingService.h"
#include "messages/service/MessageProvider.h"
#include "messages/visitor/MessagePollingService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::prepareServices();
  static const bool registered = [] {
    registerMessages();
    ModuleMessage::registerClasses();
    return true;
  }();
  (void)registered;
  const auto text = fuzz::textOf(data, size);
  if (auto json = JsonText::parse(text)) {
    const Value* items = json->is_object() && json->contains("result") ? nullptr : &*json;
    if (!items) {
      const Value& result = (*json)["result"];
      if (result.is_object() && result.contains("value") && result["value"].is_object() &&
          result["value"].contains("msgMms")) {
        items = &result["value"]["msgMms"];
      }
    }
    if (items) {
      (void)MessageProvider::generateReplyMessages(items);
      (void)MessageProvider::generateSystemMessages(items);
      (void)MessageProvider::generateBestMessages(items);
      (void)MessageProvider::generateDiscussMessages(items);
      (void)MessageProvider::generateAtAskMessages(items);
      (void)MessageProvider::generateAdoptMessages(items);
      (void)MessageProvider::generateCommunityMessages(items);
    }
    (void)MessageGettingService::mappedMessages<BestAnswerMessage>(*json, 4);
    (void)MessageGettingService::mappedMessages<DiscussMessage>(*json, 5);
    (void)MessageGettingService::mappedMessages<AtAskMessage>(*json, 6);
    (void)MessageGettingService::mappedMessages<AdoptMessage>(*json, 7);
    (void)MessageGettingService::mappedMessages<CommunityMessage>(*json, 8);
  }
  auto polling = MessagePollingService::getInstance();
  polling->saveLocalMessage(Bytes(data, data + size));
  (void)polling->getLocalMessage();
  fuzz::serveReplies(std::string(text));
  fuzz::answerRequests([] {
    static const auto caller = std::make_shared<int>(0);
    auto service = MessageGettingService::getInstance();
    service->startGetReplyMessages(0, 10, caller, fuzz::kIgnore);
    service->startGetSystemMessages(0, 10, true, caller, fuzz::kIgnore);
    service->startGetBestMessages(0, 10, true, caller, fuzz::kIgnore);
    service->startGetDiscussMessages(0, 10, true, caller, fuzz::kIgnore);
    service->startGetAskHelpMessages(0, 10, true, caller, fuzz::kIgnore);
    service->startGetAdoptMessages(0, 10, true, caller, fuzz::kIgnore);
    service->startGetCommunityMessages(0, 10, true, caller, fuzz::kIgnore);
    MessagePollingService::getInstance()->startPollingMessage(0, caller, nullptr);
  });
  return 0;
}
