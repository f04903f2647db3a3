#pragma once

#include <QByteArray>
#include <QImage>

namespace vendrel::platform {

// Images the program needs before its window is mapped are stored decoded,
// so that showing them loads none of the toolkit's image-format plugins
// (reading any encoded image asks every installed plugin whether it can).
//
// The form: "VRAW", width and height as 32-bit little-endian integers, then
// the premultiplied ARGB pixels row by row, each a 32-bit little-endian
// integer.
QByteArray EncodeRawImage(const QImage& image);

// The image stored in `data`, or a null image when `data` is not in that form.
QImage DecodeRawImage(const QByteArray& data);

} // namespace vendrel::platform
