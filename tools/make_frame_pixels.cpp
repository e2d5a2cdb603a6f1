// Writes the C++ source of the pixels of the picture Fusion draws a group box
// frame from, read from the Qt the program is built with, so that the program
// need not decode a PNG at start-up. A Qt without the picture gives an empty one,
// and the style then draws the frame itself.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStyleFactory>

#include <cstdio>
#include <string>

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
        image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    std::string text =
        "// The pixels of Fusion's group box frame picture, written by make_frame_pixels. Generated: not to be "
        "edited.\n#include \"platform/framepixels.h\"\n\nnamespace vorbex::platform {\n\nnamespace {\n\n"
        "const std::uint32_t kPixels[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            char pixel[24];
            std::snprintf(pixel, sizeof pixel, "%s0x%08xu,", (x % 8 == 0) ? "\n    " : " ", row[x]);
            text += pixel;
        }
    }
    // An array has at least one element; the size says there is no picture.
    if (image.isNull()) text += "0";
    text += "\n};\n\n}  // namespace\n\nconst FramePixels kFusionGroupBoxFrame = {" + std::to_string(image.width()) +
            ", " + std::to_string(image.height()) + ", kPixels};\n\n}  // namespace vorbex::platform\n";
    const QString path = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "make_frame_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
