// Request bodies of the HTTP client library: URL-form fields and multipart
// forms with one file part. Stateless functions; thread-safe.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// The file part of a multipart form.
struct FilePart {
  // The file's bytes (none when null), shared with their owner (a photo of
  // megabytes) and sent from there, not copied. They must not change while
  // a transfer sends them.
  std::shared_ptr<const Bytes> bytes;
  // The form field the file is sent under.
  std::string name;
  std::string fileName;
  // "application/octet-stream" when empty.
  std::string mimeType;
};

// A multipart/form-data body without the file's bytes: all that goes before
// them (the fields, the file part's headers) and all that follows; the body
// is head, the file's bytes, tail.
struct MultipartFrame {
  Bytes head;
  Bytes tail;
};

namespace HttpBody {

// One field's text: strings as they stand; numbers and booleans as the
// platform writes them (ValueConversion: "12", "1.5", "1", "0"; reals never in
// exponent form, 1e20 as its twenty-one digits); null as "";
// arrays and objects as compact JSON text.
std::string fieldText(const Value& value);

// The fields of a `Value` object, in its order, each as fieldText gives it.
// A null `Value` gives no fields.
// Throws kelvo::Exception (kInvalidArgumentException) for any other non-object.
FormFields formFields(const Value& object);

// "name=value&..." with names and values percent-encoded (everything but
// ALPHA, DIGIT and "-._~" is escaped, a space as "%20").
std::string formUrlEncoded(const FormFields& fields);

// The frame of a multipart/form-data body: one part per field, in order,
// then the file part, each delimited by `boundary`. The file's bytes are
// not in it: the transfer sends them from where they are. Requires:
// `boundary` occurs in no field and not in the file's bytes (a random one
// does not).
MultipartFrame multipartFrame(const FormFields& fields, const FilePart& file, const std::string& boundary);

// A fresh random boundary for multipartFrame().
std::string makeBoundary();

}  // namespace HttpBody
}  // namespace kelvo
