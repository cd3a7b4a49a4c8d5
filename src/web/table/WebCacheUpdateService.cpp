#include "web/table/WebCacheUpdateService.h"

#include <utility>

#include "account/manager/KXVersionManager.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"
#include "web/cache/KXWebLocalCacheSourceList.h"
#include "web/table/VjvObject.h"
#include "web/table/WebLocalCacheSource.h"

namespace kelvo {

namespace {

const Value* resultValue(const Value& json, const std::string& key) {
  if (!json.is_object()) return nullptr;
  auto result = json.find("result");
  if (result == json.end() || !result->is_object()) return nullptr;
  auto value = result->find("value");
  if (value == result->end() || !value->is_object()) return nullptr;
  auto field = value->find(key);
  return field == value->end() ? nullptr : &*field;
}

template <typename T>
std::vector<std::shared_ptr<T>> mapped(const Value& json, const char* mapping) {
  try {
    return JsonDeserializer::shareDeserializer()->deserialize(json, mapping).objectsAs<T>();
  } catch (const Exception& e) {
    KXLog("WebCacheUpdateService: mapping %s failed: %s", mapping, e.what());
    return {};
  }
}

}  // namespace

std::shared_ptr<WebCacheUpdateService> WebCacheUpdateService::getInstance() {
  return sharedInstance<WebCacheUpdateService>([] { return new WebCacheUpdateService; });
}

WebCacheUpdateService::WebCacheUpdateService() = default;
WebCacheUpdateService::~WebCacheUpdateService() = default;

std::int64_t WebCacheUpdateService::versionOfReply(const Value& json, const std::string& key) {
  const Value* field = resultValue(json, key);
  // Only a text is a version: a number here is a malformed reply.
  if (!field || !field->is_string()) return 0;
  return ValueConversion::integerFromText(field->get<std::string>());
}

WebCacheUpdateService::VjvObjects WebCacheUpdateService::vjvObjectsWithJSON(const Value& json) {
  VjvObject::registerClass();
  VjvObjects kept;
  for (auto& object : mapped<VjvObject>(json, kVjvMapping)) {
    if (object->pageKey.empty()) {
      KXLog("WebCacheUpdateService: page entry without a page key dropped (url=%s)", object->url.c_str());
      continue;
    }
    kept.push_back(std::move(object));
  }
  return kept;
}

std::shared_ptr<KXWebLocalCacheSourceList> WebCacheUpdateService::sourceListWithJSON(const Value& json) {
  return sourceListWithJSON(json, KXVersionManager::sharedManager()->getVersionCode());
}

std::shared_ptr<KXWebLocalCacheSourceList> WebCacheUpdateService::sourceListWithJSON(const Value& json,
                                                                                     std::int64_t buildNumber) {
  WebLocalCacheSource::registerClass();
  auto list = std::make_shared<KXWebLocalCacheSourceList>();
  list->setVersion(versionOfReply(json, "v"));
  for (auto& source : mapped<WebLocalCacheSource>(json, kSourcesMapping)) {
    if (!source->isComplete()) {
      KXLog("WebCacheUpdateService: package without source, version or md5 dropped (target=%s)",
            source->targetURL().value_or("").c_str());
      continue;
    }
    if (!WebLocalCacheSource::clientVersionAdmits(source->clientVersion(), buildNumber)) continue;
    list->addSource(std::move(source));
  }
  return list;
}

void WebCacheUpdateService::startGettingVJV(const std::shared_ptr<void>& object, VjvBlock block) {
  startHttpRequest(getRequestUrl(kVjvPath), Value{{"platform", "ios"}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     if (!reply.result->success() || !reply.json) {
                       block(reply.result, 0, std::nullopt, std::nullopt);
                       return;
                     }
                     const Value* link = resultValue(*reply.json, "versionLink");
                     std::optional<std::string> versionLink;
                     if (link && link->is_string()) versionLink = link->get<std::string>();
                     block(reply.result, versionOfReply(*reply.json, "vjv"), vjvObjectsWithJSON(*reply.json),
                           versionLink);
                   }));
}

void WebCacheUpdateService::startGettingWebCacheVersion(const std::optional<std::string>& versionLink,
                                                        const std::shared_ptr<void>& object, VersionBlock block) {
  const std::string target =
      versionLink && !versionLink->empty() ? *versionLink : getRequestUrl(kDefaultVersionPath);
  startHttpRequest(target, Value::object(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     if (!reply.result->success() || !reply.json) {
                       block(reply.result, nullptr);
                       return;
                     }
                     block(reply.result, sourceListWithJSON(*reply.json));
                   }));
}

}  // namespace kelvo
