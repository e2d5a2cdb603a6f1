// The emblem drawn as pixels and written as SVG from one description.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QXmlStreamReader>

#include <map>

#include "mainwindow/emblem.h"

namespace vorbex::testing {
namespace {

TEST(Emblem, SvgIsAWellFormedDocumentOfTheRingAndThreeStrokes) {
    QXmlStreamReader svg(EmblemSvg());
    std::map<QString, int> elements;
    QString viewBox;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement) continue;
        ++elements[svg.name().toString()];
        if (svg.name() == QLatin1String("svg")) viewBox = svg.attributes().value("viewBox").toString();
    }
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(viewBox, "0 0 65 65");
    EXPECT_EQ(elements["circle"], 1);
    EXPECT_EQ(elements["polyline"], 3);
}

// At every size: clear corners, the maroon ring at the top, the panel colour inside.
TEST(Emblem, ImagesScaleTheSamePicture) {
    for (int size : {32, 65, 256}) {
        SCOPED_TRACE(size);
        const QImage image = EmblemImage(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        const QColor ring = image.pixelColor(size / 2, qRound(size * 3.0 / 65));
        EXPECT_GT(ring.alpha(), 128);
        EXPECT_GT(ring.red(), 2 * ring.green());
        EXPECT_EQ(image.pixelColor(qRound(size * 12.0 / 65), size / 2), QColor(192, 192, 168));
    }
}

// The window icon's pixels were drawn when the program was built; they must be
// the emblem as drawn now, at every size window managers ask for.
TEST(Emblem, TheWindowIconIsTheEmblemAtEachSize) {
    const QIcon icon = EmblemIcon();
    QList<QSize> sizes;
    for (int size : kEmblemIconSizes) sizes.append(QSize(size, size));
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  EmblemImage(size.width()));
    }
}

}  // namespace
}  // namespace vorbex::testing
