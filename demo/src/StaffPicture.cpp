/*
 * Checks an upload in stages, cheapest first. Each refusal sets problem and refusalStatus and
 * returns at once; a taken picture is re-encoded as JPEG, and save stores it.
 */
#include "StaffPicture.h"

#include "DemoStore.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

StaffPicture StaffPicture::fromUpload(const QByteArray &upload)
{
    StaffPicture picture;
    if (upload.size() > kMaxUploadBytes) {
        // With the default limit the message says 4.
        picture.problem = QStringLiteral("图片不能超过%1MB").arg(kMaxUploadBytes / (1024 * 1024));
        picture.refusalStatus = 413;
        return picture;
    }
    // QBuffer needs a non-const byte array to point at.
    QByteArray copy = upload;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The format from the bytes alone, never from a name.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") {
        picture.problem = QStringLiteral("只接受PNG或JPEG图片");
        picture.refusalStatus = 415;
        return picture;
    }
    // The size comes from the image header before any pixels are decoded, so an oversized image is
    // refused without being allocated.
    const QSize size = reader.size();
    if (!size.isValid()) {
        picture.problem = QStringLiteral("图片无法读取");
        picture.refusalStatus = 415;
        return picture;
    }
    if (size.width() > kMaxSourceSide || size.height() > kMaxSourceSide) {
        picture.problem = QStringLiteral("图片尺寸不能超过%1×%1像素").arg(kMaxSourceSide);
        picture.refusalStatus = 413;
        return picture;
    }
    // Orientation is applied only after the size check, so the limit is checked against the stored
    // width and height.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        picture.problem = QStringLiteral("图片无法读取");
        picture.refusalStatus = 415;
        return picture;
    }
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: flattened onto white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The painter is scoped so painting has ended before the image is encoded.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QBuffer out(&picture.jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(flat)) {
        // Drops any partly written bytes.
        picture.jpeg.clear();
        picture.problem = QStringLiteral("图片无法处理");
        picture.refusalStatus = 415;
        return picture;
    }
    // Width and height are set only for a taken picture.
    picture.width = flat.width();
    picture.height = flat.height();
    return picture;
}

// Returns whatever id DemoStore::insert gives.
std::optional<qint64> StaffPicture::save(DemoStore &store, qint64 now) const
{
    return store.insert(QStringLiteral("INSERT INTO staff_pictures (bytes, content_type, width, height, created_at)"
                                       " VALUES (?, 'image/jpeg', ?, ?, ?)"),
                        {jpeg, width, height, now});
}
