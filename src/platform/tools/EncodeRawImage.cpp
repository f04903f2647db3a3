// Build step: stores an image decoded, in the form the program reads at start
// without the toolkit's image-format plugins.
//   encode_raw_image INPUT OUTPUT

#include "vendrel/platform/RawImage.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: encode_raw_image INPUT OUTPUT\n", stderr);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "encode_raw_image: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    const QByteArray data = vendrel::platform::EncodeRawImage(image);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
        std::fprintf(stderr, "encode_raw_image: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
