// What a JPEG file states about its picture in its frame header (the SOF segment), read here without
// the JPEG library: that library refuses to read the header at all of a picture wider or taller than
// it decodes, and the picture would pass for a damaged file when it is only too large.
#pragma once

#include <QSize>

#include <optional>

class QIODevice;

namespace JpegHeader {

// The widest or tallest picture the JPEG library decodes, in pixels.
inline constexpr int kLargestSide = 65500;

// The width and height the frame header of the JPEG file states, read from the start of the device;
// none when the device holds no JPEG, the frame header is missing or cut short, or it leaves the height
// to a later segment. The device's position is left anywhere.
std::optional<QSize> statedSize(QIODevice& device);

} // namespace JpegHeader
