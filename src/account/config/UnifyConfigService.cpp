#include "account/config/UnifyConfigService.h"

#include <utility>

#include "account/config/UnifyConfig.h"
#include "account/manager/KXVersionManager.h"
#include "account/manager/UserDefaultKeys.h"
#include "foundation/app/AppData.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

std::shared_ptr<UnifyConfig> mapConfig(const Value& json) {
  if (!json.is_object() && !json.is_array()) return nullptr;
  return JsonDeserializer::shareDeserializer()->deserialize(json, UnifyConfigService::kMappingName).objectAs<UnifyConfig>();
}

}  // namespace

std::shared_ptr<UnifyConfigService> UnifyConfigService::getInstance() {
  return sharedInstance<UnifyConfigService>([] { return new UnifyConfigService; });
}

UnifyConfigService::UnifyConfigService() = default;
UnifyConfigService::~UnifyConfigService() = default;

std::string UnifyConfigService::getFilePath() { return KXFileManager::documentsDirectoryPath() + "/" + kFileName; }

void UnifyConfigService::startGetUnifyConfig(const std::shared_ptr<void>& object, UnifyConfigBlock block) {
  handleFileCopy();

  Value values = Value::object();
  values["platId"] = "iOS";
  auto appData = AppDataProvider::getInstance()->getAppData();
  values["v"] = appData ? appData->appVersionCode : 0;
  values["channel"] = appData ? appData->appChannel : std::string();
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kRestart), getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     std::shared_ptr<UnifyConfig> config;
                     // Only code 0 counts here (1 is a success elsewhere).
                     if (reply.result->code == 0 && reply.json) {
                       config = mapConfig(*reply.json);
                       // A reply that maps to nothing must not replace the
                       // good settings kept on disk. They are fetched again at
                       // every launch, so they are kept as a cache: a file cut
                       // by a power loss reads as no settings until then. The
                       // sandbox's writer makes the file; the launch does not
                       // wait for the disk.
                       if (config && reply.observable->source) {
                         Files::writeCacheFileLater(getFilePath(), reply.observable->source->receiveData,
                                                    [](const Error& error) {
                                                      KXLog("unified settings not stored: %s",
                                                            error.description.c_str());
                                                    });
                       }
                     }
                     block(config);
                   }));
}

std::shared_ptr<UnifyConfig> UnifyConfigService::getLocalConfig() const {
  const std::string stored = getFilePath();
  Files::waitForLaterWrite(stored);
  const std::string path = Files::exists(stored)
                               ? stored
                               : Bundle::mainBundle()->pathForResource(kResourceName, kResourceType);
  if (path.empty()) return nullptr;
  auto text = Files::readText(path);
  if (!text.ok()) return nullptr;
  Result<Value> parsed = JsonText::parse(text.value());
  return mapConfig(parsed ? std::move(parsed).value() : Value());
}

void UnifyConfigService::handleFileCopy() {
  const std::string path = getFilePath();
  Files::waitForLaterWrite(path);
  if (!ifNeedCopyFile(path)) return;
  if (Files::exists(path)) {
    if (auto removed = Files::remove(path); !removed.ok()) {
      KXLog("unified settings not reseeded: %s", removed.error().description.c_str());
      return;
    }
  }
  const std::string bundled = Bundle::mainBundle()->pathForResource(kResourceName, kResourceType);
  if (bundled.empty()) return;
  if (auto copied = Files::copy(bundled, path); !copied.ok()) {
    KXLog("unified settings not reseeded: %s", copied.error().description.c_str());
    return;
  }
  setUnifyConfigVersionCode();
}

bool UnifyConfigService::ifNeedCopyFile(const std::string& path) const {
  if (!Files::exists(path)) return true;
  auto defaults = UserDefaults::standardUserDefaults();
  if (!defaults->hasObjectForKey(UserDefaultKeys::kUnifyConfigVersionCode)) return true;
  return defaults->integerForKey(UserDefaultKeys::kUnifyConfigVersionCode) <
         KXVersionManager::sharedManager()->getVersionCode();
}

void UnifyConfigService::setUnifyConfigVersionCode() {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setInteger(KXVersionManager::sharedManager()->getVersionCode(), UserDefaultKeys::kUnifyConfigVersionCode);
  defaults->synchronize();
}

}  // namespace kelvo
