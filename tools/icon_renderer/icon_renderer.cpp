// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: renders the program's SVG icon into square rasters, one per size, with Qt's
// own SVG renderer, so that the pictures the windows and the desktop use are always the drawing's.
//   tesvali_icon_renderer ICON.svg OUTPUT-DIR SIZE...
// writes for each size OUTPUT-DIR/icon<SIZE>.png, for the desktop's icon theme, and
// OUTPUT-DIR/icon<SIZE>.argb, the same pixels as QImage::Format_ARGB32_Premultiplied rows
// without padding: the windows take those straight from the resource, with nothing to decode
// at start.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTPUT-DIR SIZE...\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a valid SVG drawing\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot create the directory\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long number = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || number < 1 || number > 1024) {
            std::fprintf(stderr, "%s: not a size in pixels\n", argv[i]);
            return 2;
        }
        const int size = static_cast<int>(number);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        const QString path = output.filePath(QStringLiteral("icon%1.png").arg(size));
        QImageWriter writer(path, "png");
        // The same bytes for the same drawing: no time stamp or other text chunk.
        if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
            return 1;
        }
        QFile raw(output.filePath(QStringLiteral("icon%1.argb").arg(size)));
        const auto bytes = qsizetype(image.sizeInBytes());
        if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            raw.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(raw.fileName()), qPrintable(raw.errorString()));
            return 1;
        }
    }
    return 0;
}
