#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class DemoStore;

// A picture a staff member uploads for an offer. Taken only when its content
// is a PNG or JPEG (whatever the file is called) within the size limits; it is
// then decoded, scaled down to at most kMaxSide points on its longer side and
// encoded again as JPEG, so that nothing of the uploaded file but its pixels
// reaches a customer.
class StaffPicture
{
public:
    static constexpr qsizetype kMaxUploadBytes = 4 * 1024 * 1024;
    static constexpr int kMaxSourceSide = 8000;
    static constexpr int kMaxSide = 960;
    static constexpr int kJpegQuality = 85;

    QByteArray jpeg;
    int width = 0;
    int height = 0;
    // Why the upload is refused; null when taken. With the HTTP status that
    // says it: 413 too large, 415 not a picture taken.
    QString problem;
    int refusalStatus = 0;

    static StaffPicture fromUpload(const QByteArray &upload);
    // Keeps a taken picture; its id (served as /uploads/staff/ID.jpg).
    std::optional<qint64> save(DemoStore &store, qint64 now) const;
};
