#include "web/table/VjvObject.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {

void VjvObject::registerClass() {
  static const bool once = [] {
    ClassRegistry::define<VjvObject>(kClassName)
        .property("url", &VjvObject::url)
        .property("pageKey", &VjvObject::pageKey)
        .property("usingCache", &VjvObject::usingCache);
    return true;
  }();
  (void)once;
}

std::string VjvObject::description() const {
  return "{URL: " + url + ", \nKEY: " + pageKey + ", \nusingCache: " + (usingCache ? "YES" : "NO");
}

Value VjvObject::toValue() const { return Value{{"url", url}, {"pageKey", pageKey}, {"usingCache", usingCache}}; }

std::shared_ptr<VjvObject> VjvObject::fromValue(const Value& value) {
  if (!value.is_object()) return nullptr;
  auto key = value.find("pageKey");
  if (key == value.end() || !key->is_string() || key->get<std::string>().empty()) return nullptr;
  auto object = std::make_shared<VjvObject>();
  object->pageKey = key->get<std::string>();
  if (auto url = value.find("url"); url != value.end()) object->url = ValueConversion::textFromValue(*url).value_or("");
  if (auto cache = value.find("usingCache"); cache != value.end()) object->usingCache = ValueConversion::boolFromValue(*cache);
  return object;
}

}  // namespace kelvo
