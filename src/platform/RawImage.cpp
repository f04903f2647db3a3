/*
 * Turns an image into a flat block of bytes and back. The block is a 12-byte header, the magic,
 * width and height, followed by the pixels row by row from the top, four bytes each. Numbers are
 * little-endian whatever the machine, so both functions must keep the same order and pixel format.
 */
#include "vendrel/platform/RawImage.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace vendrel::platform {

namespace {

constexpr char kMagic[4] = {'V', 'R', 'A', 'W'};
constexpr qsizetype kHeaderSize = 12;
// Larger sides are not images of this kind, and the limit keeps the pixel
// count's byte size far from overflow.
constexpr std::uint32_t kMaxSide = 4096;

void AppendLittleEndian(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray EncodeRawImage(const QImage& image)
{
    // One fixed format lets the rows below be read as 32-bit QRgb values.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray out;
    out.reserve(kHeaderSize + qsizetype{4} * pixels.width() * pixels.height());
    out.append(kMagic, 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(pixels.width()));
    AppendLittleEndian(out, static_cast<std::uint32_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            AppendLittleEndian(out, row[x]);
        }
    }
    return out;
}

QImage DecodeRawImage(const QByteArray& data)
{
    // The size test comes first, as the magic and both sides are read from these 12 bytes.
    if (data.size() < kHeaderSize || std::memcmp(data.constData(), kMagic, 4) != 0) {
        return {};
    }
    const auto width = qFromLittleEndian<std::uint32_t>(data.constData() + 4);
    const auto height = qFromLittleEndian<std::uint32_t>(data.constData() + 8);
    // Checked before the image is allocated. The size must match exactly: 2 by 3 pixels need 12 +
    // 24 = 36 bytes, and a longer block is refused too.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        data.size() != kHeaderSize + qsizetype{4} * width * height) {
        return {};
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    const char* pixel = data.constData() + kHeaderSize;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            row[x] = qFromLittleEndian<std::uint32_t>(pixel);
        }
    }
    return image;
}

} // namespace vendrel::platform
