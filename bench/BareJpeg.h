// Bare libjpeg-turbo encoding of packed RGB rows: the baselines' side of the
// picture benchmarks, in one place.
#pragma once

#include <jpeglib.h>

#include <cstdlib>
#include <memory>

namespace kelvo::bench {

// An encoded file, in the buffer libjpeg made for it.
struct JpegFile {
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, &std::free};
  unsigned long size = 0;
};

// Encodes a width x height RGB picture at `quality` (0-100), asking rowAt(y)
// for each row's packed RGB bytes.
template <typename RowAt>
JpegFile encodeRgbJpeg(int width, int height, int quality, RowAt rowAt) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = rowAt(static_cast<int>(c.next_scanline));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  JpegFile file;
  file.data.reset(out);
  file.size = size;
  return file;
}

}  // namespace kelvo::bench
