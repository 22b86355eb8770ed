/*
 * Reads a form POST body into named text values and uploaded files. fromRequest picks the parser
 * from the lower-cased media type of Content-Type and passes its boundary parameter to the
 * multipart parser; any other type gives an empty form. Both parsers keep the first part of each
 * name and turn CR LF into LF in text values, and file() then hides files without bytes.
 */
#include "StaffForm.h"

#include "DemoRequest.h"

#include <QList>

namespace {

// A parameter of a header value: name="x" or name=x.
QByteArray headerParameter(const QByteArray &header, const QByteArray &name)
{
    // Names match only in full, so for 'form-data; name="a"; filename="b.png"' the name "name"
    // gives "a", never "b.png".
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        const qsizetype eq = piece.indexOf('=');
        // A piece with no '=' or with an empty name, such as "form-data", is skipped.
        if (eq <= 0 || piece.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray value = piece.mid(eq + 1).trimmed();
        // Quotes are stripped only in pairs, so a lone '"' stays as the value.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

// Browsers send a text box's line breaks as CR LF; the platform keeps LF.
QString lineFeeds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

StaffForm StaffForm::fromRequest(const DemoRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    // "multipart/form-data; boundary=xyz" gives "multipart/form-data".
    const QByteArray mime = type.split(';').value(0).trimmed().toLower();
    if (mime == "multipart/form-data")
        return fromMultipart(request.body(), headerParameter(type, "boundary"));
    if (mime == "application/x-www-form-urlencoded")
        return fromUrlEncoded(request.body());
    return StaffForm();
}

StaffForm StaffForm::fromUrlEncoded(const QByteArray &body)
{
    StaffForm form;
    for (const QByteArray &piece : body.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        // Browsers send spaces as "+" in form bodies.
        QByteArray key = eq < 0 ? piece : piece.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : piece.mid(eq + 1);
        // '+' becomes a space before percent-decoding, so an encoded "%2B" still ends as '+':
        // "a+b%2B" gives "a b+".
        key.replace('+', ' ');
        value.replace('+', ' ');
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(key));
        // An empty name is dropped, and a repeated name keeps its first value.
        if (name.isEmpty() || form.m_values.contains(name))
            continue;
        form.m_values.insert(name, lineFeeds(QString::fromUtf8(QByteArray::fromPercentEncoding(value))));
    }
    return form;
}

StaffForm StaffForm::fromMultipart(const QByteArray &body, const QByteArray &boundary)
{
    StaffForm form;
    // An empty boundary or one over 200 bytes gives an empty form.
    if (boundary.isEmpty() || boundary.size() > 200)
        return form;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            break; // the closing delimiter
        // Anything but CR LF after a delimiter stops parsing, keeping the parts read so far.
        if (body.mid(at, 2) != "\r\n")
            break;
        at += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
        // The CR LF before the next delimiter belongs to the delimiter, so it stays out of the
        // content.
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (headEnd < 0 || next < 0 || headEnd > next)
            break;
        const QByteArray head = body.mid(at, headEnd - at);
        const QByteArray content = body.mid(headEnd + 4, next - headEnd - 4);
        QByteArray disposition;
        // Splitting on LF and trimming also drops each line's CR. If several disposition lines
        // appear, the last one wins.
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:"))
                disposition = trimmed.mid(int(sizeof "content-disposition:") - 1);
        }
        const QString name = QString::fromUtf8(headerParameter(disposition, "name"));
        const QByteArray fileName = headerParameter(disposition, "filename");
        // A name already taken by either a value or a file is skipped, so it cannot become both.
        if (!name.isEmpty() && !form.m_values.contains(name) && !form.m_files.contains(name)) {
            // Any "filename=" makes the part a file, even with an empty file name.
            if (disposition.contains("filename="))
                form.m_files.insert(name, File{QString::fromUtf8(fileName), content});
            else
                form.m_values.insert(name, lineFeeds(QString::fromUtf8(content)));
        }
        // This points at the delimiter itself, past its leading CR LF, for the next round.
        at = next + 2;
    }
    return form;
}

std::optional<StaffForm::File> StaffForm::file(const QString &name) const
{
    const auto it = m_files.constFind(name);
    // A file part with no bytes counts as absent.
    if (it == m_files.constEnd() || it->bytes.isEmpty())
        return std::nullopt;
    return *it;
}
