// Build step: stores an image decoded, in the form the program reads at start
// without the toolkit's image-format plugins. INPUT may be one of the
// toolkit's own pictures (":/qt-project.org/..."); with --optional, an INPUT
// that cannot be read gives an empty OUTPUT, which the program takes as "no
// such picture".
//   encode_raw_image [--optional] INPUT OUTPUT

#include "vendrel/platform/RawImage.h"

#include <QFile>
#include <QImage>
#include <QStyleFactory>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool optional = argc == 4 && std::strcmp(argv[1], "--optional") == 0;
    if (argc != 3 && !optional) {
        std::fputs("usage: encode_raw_image [--optional] INPUT OUTPUT\n", stderr);
        return 2;
    }
    const char* input = argv[argc - 2];
    const char* output = argv[argc - 1];
    // The toolkit's pictures are resources of its widget library: a call into
    // the library keeps it loaded, with its resources, in this tool.
    (void)QStyleFactory::keys();
    const QImage image(QString::fromLocal8Bit(input));
    if (image.isNull() && !optional) {
        std::fprintf(stderr, "encode_raw_image: cannot read %s\n", input);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(output));
    const QByteArray data = image.isNull() ? QByteArray() : vendrel::platform::EncodeRawImage(image);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
        std::fprintf(stderr, "encode_raw_image: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
