// One package of the local web cache: a remote file (where it is fetched
// from, its version and expected digest) and the page address it stands
// for, which decides its local path and its index key. The application
// subclasses it. Held by shared_ptr; not shared across threads while it is
// being changed.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class KXWebLocalCacheSource {
 public:
  KXWebLocalCacheSource() = default;
  virtual ~KXWebLocalCacheSource() = default;

  // Nothing (std::nullopt) means the field is absent, as in a package list
  // that lacks it; an empty text is a present value.
  const std::optional<std::string>& sourceURL() const { return sourceURL_; }
  void setSourceURL(std::optional<std::string> url) { sourceURL_ = std::move(url); }
  // The page address the file stands for; the source address when no
  // target of its own is set.
  const std::optional<std::string>& targetURL() const { return targetURL_ ? targetURL_ : sourceURL_; }
  void setTargetURL(std::optional<std::string> url) { targetURL_ = std::move(url); }
  // "0" marks a file that must be fetched again.
  const std::optional<std::string>& version() const { return version_; }
  void setVersion(std::optional<std::string> version) { version_ = std::move(version); }
  // Expected MD5 of the file as hexadecimal text, compared without regard
  // to case.
  const std::optional<std::string>& md5() const { return md5_; }
  void setMd5(std::optional<std::string> md5) { md5_ = std::move(md5); }

  // True when the source address, version and digest are all present: only
  // such a package can be indexed.
  bool isComplete() const { return sourceURL_ && version_ && md5_; }

  // A new object of the same class holding this one's four fields; the
  // target is written in as the getter answers it. Fields a subclass adds
  // are not copied.
  std::shared_ptr<KXWebLocalCacheSource> copy() const;

 protected:
  // A fresh, empty object of the dynamic class; subclasses override it.
  virtual std::shared_ptr<KXWebLocalCacheSource> makeEmpty() const;

 private:
  std::optional<std::string> sourceURL_;
  std::optional<std::string> targetURL_;
  std::optional<std::string> version_;
  std::optional<std::string> md5_;
};

}  // namespace kelvo
