// Draws the emblem for the build: with an OUTPUT_FOLDER, the desktop icon in the
// freedesktop hicolor layout (PNGs at the usual sizes and the scalable SVG); with
// --pixels FILE, the C++ source of the window icon's pixels. All come from the
// one description in emblem.cpp.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string>

#include "mainwindow/emblem.h"
#include "pixelsource.h"

namespace {

// Returns the exit status for main: 0 once every file is written, 1 at the first failure. Icons
// saved before a failure stay on disk.
int WriteIcons(const QString& folder) {
    const QString root = folder + QStringLiteral("/hicolor/");
    const QString name = QStringLiteral("/apps/vorbex-calculator");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %1 markers take the same number, so 16 gives
        // hicolor/16x16/apps/vorbex-calculator.png.
        const QString sized = root + QStringLiteral("%1x%1").arg(size);
        // The folder has to exist first, as QImage::save creates none; mkpath also succeeds when
        // it is already there.
        if (!QDir().mkpath(sized + QStringLiteral("/apps")) ||
            !vorbex::EmblemImage(size).save(sized + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    QFile svg(root + QStringLiteral("scalable") + name + QStringLiteral(".svg"));
    // The flush is tested because write may only fill QFile's buffer, so a full disk can first
    // show here.
    if (!QDir().mkpath(root + QStringLiteral("scalable/apps")) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(vorbex::EmblemSvg().toUtf8()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "make_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}

// Builds the whole source in memory and writes it once at the end, so a failed run leaves an
// earlier file as it was.
int WritePixels(const QString& path) {
    std::string text =
        "// The window icon's pixels, drawn by make_icons from the emblem. Generated: not to be edited.\n"
        "#include \"mainwindow/emblempixels.h\"\n\nnamespace vorbex {\n\nnamespace {\n";
    // Collected apart from the arrays, since its entries name them and must follow their
    // definitions in the generated source.
    std::string table = "const platform::Pixels kEmblemPixels[] = {";
    for (int size : vorbex::kEmblemIconSizes) {
        const QImage image = vorbex::EmblemImage(size);
        // The size makes the array's name, 32 giving kSize32, so a size listed twice would define
        // one name twice.
        const std::string name = "kSize" + std::to_string(size);
        text += "\n" + PixelArray(name, image);
        table += PixelsValue(name, image) + ", ";
    }
    // The count comes from the same list the loop walks, so it matches the table's entries.
    text += "\n}  // namespace\n\n" + table +
            "};\nconst int kEmblemPixelCount = " + std::to_string(std::size(vorbex::kEmblemIconSizes)) +
            ";\n\n}  // namespace vorbex\n";
    if (!WriteSource(path, text)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--pixels") == 0) return WritePixels(QString::fromLocal8Bit(argv[2]));
    if (argc == 2) return WriteIcons(QString::fromLocal8Bit(argv[1]));
    std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER | make_icons --pixels FILE\n");
    return 2;
}
