// The generated sources that keep pictures as pixels (platform/pixels.h): the text
// of one picture's array, and the file written whole or not at all.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <string>

// "const std::uint32_t NAME[] = {...};" with `image`'s premultiplied pixels, row by row.
inline std::string PixelArray(const std::string& name, const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::string text = "const std::uint32_t " + name + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            char pixel[24];
            std::snprintf(pixel, sizeof pixel, "%s0x%08xu,", (x % 8 == 0) ? "\n    " : " ", row[x]);
            text += pixel;
        }
    }
    // An array has at least one element; the picture's size says when it has none.
    if (image.isNull()) text += "0";
    return text + "\n};\n";
}

// `{width, height, NAME}`, the platform::Pixels of the array `name`.
inline std::string PixelsValue(const std::string& name, const QImage& image) {
    return "{" + std::to_string(image.width()) + ", " + std::to_string(image.height()) + ", " + name + "}";
}

inline bool WriteSource(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), static_cast<qint64>(text.size())) >= 0 &&
           file.commit();
}
