// The newer bag service: the owned items of "mobile/myBag.json" mapped
// twice, as physical and charge items ("getEntityItems") and as virtual
// items ("getPropertyItems"), and the choice of the discussion chat bubble
// ("mobile/setQiPao.json"). Codes 0 and 1 are success. Each block is called
// once per request on the main thread, unless its caller object is gone or
// stopped it. Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class EntityItem;
class PropertyItem;
class ServiceResultObject;

class MyItemService : public KXHttpRequestService {
 public:
  static constexpr const char* kEntityItemsMapping = "getEntityItems";
  static constexpr const char* kPropertyItemsMapping = "getPropertyItems";

  using EntityItems = std::vector<std::shared_ptr<EntityItem>>;
  using PropertyItems = std::vector<std::shared_ptr<PropertyItem>>;
  // The result, then the two lists: both nullopt after a failure; on
  // success each list holds what its mapping gave (possibly nothing).
  using MyItemsBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::optional<EntityItems>& entityItems,
                                          const std::optional<PropertyItems>& propertyItems)>;
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<MyItemService> getInstance();
  ~MyItemService() override;

  void startGetMyItems(const std::shared_ptr<void>& object, MyItemsBlock block);
  void stopGetMyItems(const void* object);
  // Sends the bubble's item id (0 for none).
  void startSetBubble(const std::shared_ptr<void>& object, const std::shared_ptr<PropertyItem>& bubble,
                      ResultBlock block);
  void stopSetBubble(const void* object);

 private:
  MyItemService();
};

}  // namespace kelvo
