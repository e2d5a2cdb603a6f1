// Writes the desktop icon in the freedesktop hicolor layout: PNGs of the
// emblem at the usual sizes and the scalable SVG, all from one description.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

#include "mainwindow/emblem.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QStringLiteral("/apps/vorbex-calculator");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = root + QStringLiteral("%1x%1").arg(size);
        if (!QDir().mkpath(folder + QStringLiteral("/apps")) ||
            !vorbex::EmblemImage(size).save(folder + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    QFile svg(root + QStringLiteral("scalable") + name + QStringLiteral(".svg"));
    if (!QDir().mkpath(root + QStringLiteral("scalable/apps")) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(vorbex::EmblemSvg().toUtf8()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "make_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
