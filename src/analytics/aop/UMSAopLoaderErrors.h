// The name of every error in the automatic event rules.
#pragma once

namespace kelvo {

inline constexpr const char* kUMSAopInvalidConfig = "ums aop invalid config";

}  // namespace kelvo
