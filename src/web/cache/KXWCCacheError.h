// The errors of the local web cache: one fixed domain, codes and reason
// texts of their own. Constants and a maker only.
#pragma once

#include <string>

#include "platform/foundation/Result.h"

namespace kelvo::KXWCCacheError {

inline constexpr const char* kDomain = "KelvoWebCacheErrorDomain";

inline constexpr long kGeneral = -1;
inline constexpr long kDigestMismatch = -555;
inline constexpr long kUpdateIncomplete = -333;
inline constexpr long kOverLimit = -444;

inline constexpr const char* kEmptyDataReason = "下载的Data为空。";
inline constexpr const char* kHttpStatusReason = "HTTP 4** 错误。";
inline constexpr const char* kWriteFailedReason = "文件写入失败！";
inline constexpr const char* kDigestMismatchReason = "文件MD5校验失败！";
inline constexpr const char* kUpdateIncompleteReason = "有文件更新失败!";
inline constexpr const char* kOverLimitReason = "缓存超出容量限制！";

inline Error make(long code, std::string reason) { return makeError(kDomain, code, std::move(reason)); }

}  // namespace kelvo::KXWCCacheError
