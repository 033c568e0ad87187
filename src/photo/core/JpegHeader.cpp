#include "photo/core/JpegHeader.h"

#include <QIODevice>

namespace JpegHeader {

namespace {

// Frame headers: every SOF marker from C0 to CF, but for DHT (C4), JPG (C8) and DAC (CC).
bool isFrameHeader(quint8 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool standsAlone(quint8 marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

std::optional<quint8> nextByte(QIODevice& device) {
    char c;
    if (!device.getChar(&c))
        return std::nullopt;
    return quint8(c);
}

std::optional<int> nextWord(QIODevice& device) {
    const std::optional<quint8> high = nextByte(device);
    const std::optional<quint8> low = high ? nextByte(device) : std::nullopt;
    if (!low)
        return std::nullopt;
    return (*high << 8) | *low;
}

} // namespace

std::optional<QSize> statedSize(QIODevice& device) {
    if (!device.seek(0) || nextWord(device) != 0xFFD8)
        return std::nullopt;
    for (;;) {
        // A marker: 0xFF (any number of them, as fill), then its code.
        std::optional<quint8> byte = nextByte(device);
        if (byte != 0xFF)
            return std::nullopt;
        while (byte == 0xFF)
            byte = nextByte(device);
        if (!byte)
            return std::nullopt;
        const quint8 marker = *byte;
        if (standsAlone(marker))
            continue;
        if (marker == 0xD9 || marker == 0xDA) // the end, or the picture data, before any frame header
            return std::nullopt;
        const std::optional<int> length = nextWord(device);
        if (!length || *length < 2)
            return std::nullopt;
        if (isFrameHeader(marker)) {
            // Sample precision, then the number of lines and the number of samples per line.
            if (!nextByte(device))
                return std::nullopt;
            const std::optional<int> height = nextWord(device);
            const std::optional<int> width = height ? nextWord(device) : std::nullopt;
            if (!width || *height == 0 || *width == 0)
                return std::nullopt;
            return QSize(*width, *height);
        }
        if (!device.seek(device.pos() + *length - 2))
            return std::nullopt;
    }
}

} // namespace JpegHeader
