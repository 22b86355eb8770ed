#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

class DemoRequest;

// The fields of a staff desk form: the body of a POST, sent as
// application/x-www-form-urlencoded or, with a picture, multipart/form-data.
// The first occurrence of a name wins; a body that cannot be read gives an
// empty form (whose CSRF check then fails). Line breaks come as LF alone.
class StaffForm
{
public:
    struct File
    {
        QString fileName;
        QByteArray bytes;
    };

    static StaffForm fromRequest(const DemoRequest &request);
    static StaffForm fromUrlEncoded(const QByteArray &body);
    static StaffForm fromMultipart(const QByteArray &body, const QByteArray &boundary);

    // The value, null when absent.
    QString value(const QString &name) const { return m_values.value(name); }
    QString trimmed(const QString &name) const { return m_values.value(name).trimmed(); }
    // An uploaded file that has content.
    std::optional<File> file(const QString &name) const;

private:
    QHash<QString, QString> m_values;
    QHash<QString, File> m_files;
};
