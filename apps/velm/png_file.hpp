// Writing the rendered picture as a PNG file.
#pragma once

class QImage;

namespace velmtool {

// Writes the top-left width x height pixels of image as an 8-bit RGB PNG (no
// alpha: the view is opaque) through a temporary file, so a failed write
// leaves path as it was.  False on failure or when the area is not all inside
// the image.
bool save_png(const QImage &image, int width, int height, const char *path);

} // namespace velmtool
