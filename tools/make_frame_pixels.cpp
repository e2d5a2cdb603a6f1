// Writes the C++ source of the pixels of the picture Fusion draws a group box
// frame from, read from the Qt the program is built with, so that the program
// need not decode a PNG at start-up. A Qt without the picture gives an empty one,
// and the style then draws the frame itself.
#include <QImage>
#include <QImageReader>
#include <QStyleFactory>

#include <cstdio>
#include <string>

#include "pixelsource.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_frame_pixels FILE\n");
        return 2;
    }
    // The picture is among the resources of the widgets library, which Fusion is part of.
    QImage image;
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive)) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    const std::string text =
        "// The pixels of Fusion's group box frame picture, written by make_frame_pixels. Generated: not to be "
        "edited.\n#include \"platform/pixels.h\"\n\nnamespace vorbex::platform {\n\nnamespace {\n\n" +
        PixelArray("kPixels", image) +
        "\n}  // namespace\n\nconst Pixels kFusionGroupBoxFrame = " + PixelsValue("kPixels", image) +
        ";\n\n}  // namespace vorbex::platform\n";
    if (!WriteSource(QString::fromLocal8Bit(argv[1]), text)) {
        std::fprintf(stderr, "make_frame_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
