#include "platform/uikit/ImageCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace kelvo::ImageCodec {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTiffShort = 3;
constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

// libjpeg reports a fatal error by calling error_exit, whose default ends the
// process. Ours jumps back to the call that started the work. Everything the
// jump crosses is libjpeg's C frames, and the state lives on the heap behind a
// pointer set before setjmp, so no destructor is skipped and nothing the
// jumping function reads afterwards is a register-held local.
struct JpegErrorManager {
  jpeg_error_mgr mgr;  // first, so libjpeg's pointer converts back to ours
  std::jmp_buf jump;
  bool prematureEnd = false;
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings are not printed; the one that says the data ended early is noted.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->prematureEnd = true;
  cinfo->err->num_warnings++;
}

void installErrorManager(jpeg_common_struct* cinfo, JpegErrorManager* err) {
  cinfo->err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = jpegErrorExit;
  err->mgr.emit_message = jpegEmitMessage;
}

Error jpegError(const std::string& what) { return makeError(kErrorDomain, 1, "JPEG: " + what); }
Error pngError(const std::string& what) { return makeError(kErrorDomain, 2, "PNG: " + what); }

struct JpegDecodeState {
  jpeg_decompress_struct cinfo{};
  JpegErrorManager err;
  // Left uninitialised: libjpeg writes every word before anything reads it.
  std::shared_ptr<std::uint32_t> pixels;
  int orientation = 1;
};

// The layout drawing reads (CGImage::premultipliedPixels): one native-endian
// word per pixel, alpha in the top byte. An opaque pixel's premultiplied
// word is its straight colour, so an opaque decode writes it directly.
constexpr J_COLOR_SPACE kJpegWordSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr std::uint32_t kPngWordFormat = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

std::shared_ptr<std::uint32_t> uninitialisedWords(std::size_t count) {
  return std::shared_ptr<std::uint32_t>(new std::uint32_t[count], std::default_delete<std::uint32_t[]>());
}

bool isSidewaysExif(int orientation) { return orientation >= 5 && orientation <= 8; }

// Compressed output goes through a fixed buffer into `output`.
struct JpegEncodeState {
  jpeg_compress_struct cinfo{};
  JpegErrorManager err;
  jpeg_destination_mgr destination{};
  // The encoder writes into room left uninitialised (filling megabytes with
  // zeros only to overwrite them costs more than the one copy of what was
  // written): sized once from the picture, doubled only when a picture
  // compresses worse than that.
  std::unique_ptr<std::uint8_t[]> room;
  std::size_t roomSize = 0;
  // Set by termDestination.
  std::size_t written = 0;
  Bytes row;
};

JpegEncodeState* encodeState(j_compress_ptr cinfo) { return static_cast<JpegEncodeState*>(cinfo->client_data); }

// A photo at the qualities the client asks for takes well under half a
// byte a pixel; a small picture still gets room for its headers and tables.
std::size_t jpegOutputGuess(std::size_t width, std::size_t height) {
  constexpr std::size_t kHeaderRoom = 4096;
  return width * height / 2 + kHeaderRoom;
}

void initDestination(j_compress_ptr cinfo) {
  JpegEncodeState* s = encodeState(cinfo);
  s->destination.next_output_byte = s->room.get();
  s->destination.free_in_buffer = s->roomSize;
}

// Called when the whole room is written (libjpeg ignores free_in_buffer then).
boolean emptyOutputBuffer(j_compress_ptr cinfo) {
  JpegEncodeState* s = encodeState(cinfo);
  const std::size_t written = s->roomSize;
  auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(written * 2);
  std::memcpy(larger.get(), s->room.get(), written);
  s->room = std::move(larger);
  s->roomSize = written * 2;
  s->destination.next_output_byte = s->room.get() + written;
  s->destination.free_in_buffer = s->roomSize - written;
  return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
  JpegEncodeState* s = encodeState(cinfo);
  s->written = s->roomSize - s->destination.free_in_buffer;
}

// An APP1 payload holding only IFD0 with the orientation tag, big-endian.
Bytes exifSegment(int orientation) {
  Bytes s(std::begin(kExifHeader), std::end(kExifHeader));
  const std::uint8_t tiff[] = {
      'M', 'M', 0, 42, 0, 0, 0, 8,                     // header, IFD0 at 8
      0, 1,                                            // one entry
      0x01, 0x12, 0, kTiffShort, 0, 0, 0, 1,           // orientation, SHORT, count 1
      0, static_cast<std::uint8_t>(orientation), 0, 0,  // value, left-justified
      0, 0, 0, 0};                                     // no next IFD
  s.insert(s.end(), std::begin(tiff), std::end(tiff));
  return s;
}

}  // namespace

bool looksLikeJpeg(const Bytes& data) { return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

bool looksLikePng(const Bytes& data) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data.size() >= 8 && std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

bool pngIsWhole(const Bytes& data) {
  if (!looksLikePng(data)) return false;
  const auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | static_cast<std::uint32_t>(data[at + 3]);
  };
  bool header = false;
  bool pixels = false;
  for (std::size_t at = 8; data.size() - at >= 12;) {
    const std::uint32_t length = word(at);
    if (length > data.size() - at - 12) return false;
    const std::uint8_t* type = data.data() + at + 4;
    const uLong crc = ::crc32(::crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
    if (crc != word(at + 8 + length)) return false;
    const auto is = [&](const char* name) { return std::memcmp(type, name, 4) == 0; };
    if (at == 8 && !is("IHDR")) return false;
    header = header || is("IHDR");
    pixels = pixels || is("IDAT");
    if (is("IEND")) return header && pixels;
    at += 12 + length;
  }
  return false;
}

std::optional<int> exifOrientation(const std::uint8_t* app1, std::size_t length) {
  if (app1 == nullptr || length < sizeof kExifHeader || std::memcmp(app1, kExifHeader, sizeof kExifHeader) != 0) {
    return std::nullopt;
  }
  const std::uint8_t* tiff = app1 + sizeof kExifHeader;
  const std::size_t size = length - sizeof kExifHeader;
  if (size < 8) return std::nullopt;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    little = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    little = false;
  } else {
    return std::nullopt;
  }
  // Callers check offset + width <= size first.
  auto u16 = [&](std::size_t at) -> std::uint16_t {
    return little ? static_cast<std::uint16_t>(tiff[at] | tiff[at + 1] << 8)
                  : static_cast<std::uint16_t>(tiff[at] << 8 | tiff[at + 1]);
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    const std::uint32_t b0 = tiff[at], b1 = tiff[at + 1], b2 = tiff[at + 2], b3 = tiff[at + 3];
    return little ? (b0 | b1 << 8 | b2 << 16 | b3 << 24) : (b0 << 24 | b1 << 16 | b2 << 8 | b3);
  };
  if (u16(2) != 42) return std::nullopt;
  const std::size_t ifd = u32(4);
  if (ifd < 8 || ifd > size || size - ifd < 2) return std::nullopt;
  const std::size_t count = u16(ifd);
  const std::size_t entries = ifd + 2;
  if ((size - entries) / 12 < count) return std::nullopt;  // the directory runs past the segment
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = entries + i * 12;
    if (u16(entry) != kOrientationTag) continue;
    if (u16(entry + 2) != kTiffShort || u32(entry + 4) != 1) return std::nullopt;
    const int value = u16(entry + 8);
    if (value < 1 || value > 8) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

namespace {

// The orientation tag of the first APP1 segment that holds one; 1 for none.
int orientationOfSavedMarkers(const jpeg_decompress_struct& cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    if (m->marker != JPEG_APP0 + 1) continue;
    if (const auto o = exifOrientation(m->data, m->data_length)) return *o;
  }
  return 1;
}

}  // namespace

int jpegExifOrientation(const Bytes& data) {
  if (!looksLikeJpeg(data)) return 1;
  const auto state = std::make_unique<JpegDecodeState>();
  jpeg_decompress_struct* cinfo = &state->cinfo;
  installErrorManager(reinterpret_cast<jpeg_common_struct*>(cinfo), &state->err);
  if (setjmp(state->err.jump)) {
    jpeg_destroy_decompress(&state->cinfo);
    return 1;
  }
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  const int orientation = orientationOfSavedMarkers(*cinfo);
  jpeg_destroy_decompress(cinfo);
  return orientation;
}

unsigned jpegScaleDenominator(std::size_t width, std::size_t height, DecodeTarget fitting, int orientation) {
  if (isSidewaysExif(orientation)) std::swap(fitting.width, fitting.height);
  if (fitting.width == 0 || fitting.height == 0 || width == 0 || height == 0) return 1;
  const double factor = std::min(static_cast<double>(fitting.width) / static_cast<double>(width),
                                 static_cast<double>(fitting.height) / static_cast<double>(height));
  const double shownWidth = static_cast<double>(width) * factor, shownHeight = static_cast<double>(height) * factor;
  for (unsigned denominator : {8u, 4u, 2u}) {
    // libjpeg rounds a reduced side up.
    const std::size_t w = (width + denominator - 1) / denominator, h = (height + denominator - 1) / denominator;
    if (static_cast<double>(w) >= shownWidth && static_cast<double>(h) >= shownHeight) return denominator;
  }
  return 1;
}

Result<DecodedJpeg> decodeJpeg(const Bytes& data, DecodeTarget fitting) {
  if (!looksLikeJpeg(data)) return jpegError("not a JPEG stream");
  const auto state = std::make_unique<JpegDecodeState>();
  jpeg_decompress_struct* cinfo = &state->cinfo;
  installErrorManager(reinterpret_cast<jpeg_common_struct*>(cinfo), &state->err);
  if (setjmp(state->err.jump)) {
    jpeg_destroy_decompress(&state->cinfo);
    return jpegError(state->err.message);
  }
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  state->orientation = orientationOfSavedMarkers(*cinfo);
  if (static_cast<std::size_t>(cinfo->image_width) * cinfo->image_height > CGImage::kMaxPixels) {
    jpeg_destroy_decompress(cinfo);
    return jpegError("image too large");
  }
  // A picture shown smaller than it is stored is decoded reduced: libjpeg
  // then skips most of the inverse transform and writes a fraction of the
  // pixels.
  cinfo->scale_num = 1;
  cinfo->scale_denom = jpegScaleDenominator(cinfo->image_width, cinfo->image_height, fitting, state->orientation);
  // libjpeg-turbo converts greyscale and colour straight to the drawing's
  // words with alpha 255; CMYK cannot be converted and fails here as
  // undecodable.
  cinfo->out_color_space = kJpegWordSpace;
  jpeg_start_decompress(cinfo);
  const std::size_t width = cinfo->output_width, height = cinfo->output_height;
  state->pixels = uninitialisedWords(width * height);
  while (cinfo->output_scanline < cinfo->output_height) {
    auto row = reinterpret_cast<JSAMPROW>(state->pixels.get() + static_cast<std::size_t>(cinfo->output_scanline) * width);
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
  }
  const bool complete = cinfo->output_scanline == cinfo->output_height;
  if (complete) jpeg_finish_decompress(cinfo);
  jpeg_destroy_decompress(cinfo);
  if (!complete || state->err.prematureEnd) return jpegError("premature end of data");
  if (width == 0 || height == 0) return jpegError("empty image");
  return DecodedJpeg{CGImage::createWithPremultipliedPixels(width, height, std::move(state->pixels)),
                     state->orientation};
}

Result<Bytes> encodeJpeg(const CGImage& image, double quality, int exifOrientation) {
  const auto state = std::make_unique<JpegEncodeState>();
  jpeg_compress_struct* cinfo = &state->cinfo;
  installErrorManager(reinterpret_cast<jpeg_common_struct*>(cinfo), &state->err);
  if (setjmp(state->err.jump)) {
    jpeg_destroy_compress(&state->cinfo);
    return jpegError(state->err.message);
  }
  jpeg_create_compress(cinfo);
  cinfo->client_data = state.get();
  state->destination.init_destination = initDestination;
  state->destination.empty_output_buffer = emptyOutputBuffer;
  state->destination.term_destination = termDestination;
  cinfo->dest = &state->destination;
  state->roomSize = jpegOutputGuess(image.width(), image.height());
  state->room = std::make_unique_for_overwrite<std::uint8_t[]>(state->roomSize);
  cinfo->image_width = static_cast<JDIMENSION>(image.width());
  cinfo->image_height = static_cast<JDIMENSION>(image.height());
  // libjpeg takes four-byte pixels and skips the fourth: rows of a drawn
  // image go in as they are (premultiplied words, alpha the skipped byte),
  // and so do the opaque rows of straight RGBA; only rows with alpha are
  // premultiplied into a row of their own first.
  const bool drawn = image.holdsPremultipliedPixels();
  cinfo->input_components = 4;
  cinfo->in_color_space = !drawn ? JCS_EXT_RGBX : std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  jpeg_set_defaults(cinfo);
  const double q = std::isnan(quality) ? 0.0 : std::clamp(quality, 0.0, 1.0);
  jpeg_set_quality(cinfo, static_cast<int>(std::lround(q * 100)), TRUE);
  jpeg_start_compress(cinfo, TRUE);
  if (exifOrientation >= 2 && exifOrientation <= 8) {
    const Bytes exif = exifSegment(exifOrientation);
    jpeg_write_marker(cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
  }
  const std::size_t rowBytes = image.width() * 4;
  // libjpeg only reads the rows it is given.
  auto* in = const_cast<std::uint8_t*>(drawn ? image.premultipliedPixels() : image.bytes().data());
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = in + static_cast<std::size_t>(cinfo->next_scanline) * rowBytes;
    if (!drawn) {
      std::size_t x = 3;
      while (x < rowBytes && row[x] == 255) x += 4;
      if (x < rowBytes) {
        state->row.resize(rowBytes);
        std::uint8_t* dst = state->row.data();
        for (const std::uint8_t* src = row; src < row + rowBytes; src += 4, dst += 4) {
          const unsigned a = src[3];
          for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * a + 127) / 255);
        }
        row = state->row.data();
      }
    }
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  jpeg_destroy_compress(cinfo);
  // Exactly the stream: a photo kept as its bytes holds no spare room.
  return Bytes(state->room.get(), state->room.get() + state->written);
}

namespace {

// A PNG's size and form, read from its header alone.
struct PngHeader {
  std::size_t width = 0;
  std::size_t height = 0;
  // No alpha channel and no transparent colour: decoded straight into the
  // drawing's words, as a JPEG is; else into straight RGBA bytes.
  bool opaque = false;
};

// Begins reading `data` into `png`; on success the reader is left open for
// finishPng, on failure it is freed and the error says why.
Result<PngHeader> beginPng(const Bytes& data, png_image& png) {
  if (!looksLikePng(data)) return pngError("not a PNG stream");
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
    const std::string message = png.message;
    png_image_free(&png);
    return pngError(message);
  }
  if (png.width == 0 || png.height == 0 || static_cast<std::size_t>(png.width) * png.height > CGImage::kMaxPixels) {
    png_image_free(&png);
    return pngError("image too large");
  }
  return PngHeader{png.width, png.height, (png.format & PNG_FORMAT_FLAG_ALPHA) == 0};
}

// Reads the pixels of a reader beginPng opened into the form its header
// names, and frees the reader; the reader's message when they do not read.
std::optional<std::string> finishPng(png_image& png, const PngHeader& header, Bytes& rgba,
                                     std::shared_ptr<const std::uint32_t>& words) {
  std::optional<std::string> failed;
  if (header.opaque) {
    png.format = kPngWordFormat;
    auto pixels = uninitialisedWords(header.width * header.height);
    if (!png_image_finish_read(&png, nullptr, pixels.get(), 0, nullptr)) {
      failed = png.message;
    } else {
      words = std::move(pixels);
    }
  } else {
    // 8-bit sRGB, straight alpha.
    png.format = PNG_FORMAT_RGBA;
    rgba.resize(header.width * header.height * 4);
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
      // Rows read before the fault are no picture either.
      failed = png.message;
      rgba.clear();
    }
  }
  png_image_free(&png);
  return failed;
}

}  // namespace

Result<CGImageRef> decodePng(const Bytes& data) {
  png_image png;
  auto header = beginPng(data, png);
  if (!header) return header.error();
  Bytes rgba;
  std::shared_ptr<const std::uint32_t> words;
  if (auto failed = finishPng(png, *header, rgba, words)) return pngError(*failed);
  if (header->opaque) return CGImage::createWithPremultipliedPixels(header->width, header->height, std::move(words));
  return CGImage::create(header->width, header->height, std::move(rgba));
}

Result<CGImageRef> decodePngOnFirstUse(std::shared_ptr<const Bytes> data) {
  if (!data) return pngError("not a PNG stream");
  png_image png;
  auto header = beginPng(*data, png);
  if (!header) return header.error();
  png_image_free(&png);
  const PngHeader form = *header;
  return CGImage::createWithPixelsOnFirstUse(
      form.width, form.height, form.opaque,
      [data = std::move(data), form](Bytes& rgba, std::shared_ptr<const std::uint32_t>& words) {
        png_image reader;
        std::optional<std::string> failed;
        if (auto again = beginPng(*data, reader); !again) {
          failed = again.error().description;
        } else {
          failed = finishPng(reader, form, rgba, words);
        }
        // The picture keeps its size; what did not decode stays clear.
        if (failed) std::fprintf(stderr, "ImageCodec: a PNG's pixels do not decode: %s\n", failed->c_str());
      });
}

Result<Bytes> encodePng(const CGImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.bytes().data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    return pngError(message);
  }
  Bytes out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.bytes().data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    return pngError(message);
  }
  out.resize(size);
  png_image_free(&png);
  return out;
}

}  // namespace kelvo::ImageCodec
