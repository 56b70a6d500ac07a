// Writing the rendered picture as a PNG file.
#pragma once

class QImage;

namespace velmtool {

// Writes image as an 8-bit RGB PNG (no alpha: the view is opaque) through a
// temporary file, so a failed write leaves path as it was.  False on failure.
bool save_png(const QImage &image, const char *path);

} // namespace velmtool
