/*
 * Writes a booking's calendar document to a file and offers it through an action sheet.
 * saveToDocuments and open build a path from the event's file name and call write, and open then
 * hands the file to the system. offer maps the chosen button to one of these and reports the
 * outcome through the notice callback.
 */
#include "appointments/CalendarExport.h"

#include "appointments/AppointmentEvent.h"
#include "appointments/IcsCalendar.h"
#include "platform/ActionSheet.h"
#include "platform/AppPaths.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QPointer>
#include <QSaveFile>

bool CalendarExport::write(const QString &path, const AppointmentEvent &event)
{
    // The folder is made first because QSaveFile does not create missing directories.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(IcsCalendar::document(event));
    // Until commit succeeds nothing replaces the target, so a failed write leaves any earlier file
    // in place.
    return file.commit();
}

QString CalendarExport::saveToDocuments(const AppointmentEvent &event)
{
    const QString path = QDir(AppPaths::documentsDir()).filePath(IcsCalendar::fileName(event));
    return write(path, event) ? path : QString();
}

bool CalendarExport::open(const AppointmentEvent &event, QString *path)
{
    const QString file = QDir(AppPaths::cachesDir())
                             .filePath(QLatin1String(kCacheFolder) + QLatin1Char('/') + IcsCalendar::fileName(event));
    if (path)
        *path = file;
    return write(file, event) && UrlOpener::openLocalFile(file);
}

void CalendarExport::offer(QObject *owner, const AppointmentEvent &event, Notice notice)
{
    const QStringList titles = {QString::fromUtf8(kOpenTitle), QString::fromUtf8(kSaveTitle),
                                QString::fromUtf8(kCancelTitle)};
    auto *sheet = new ActionSheet(QString::fromUtf8(kSheetTitle), titles, 2);
    QPointer<QObject> guard(owner);
    sheet->setCallback([guard, event, notice](ActionSheet *, int index) {
        QString text;
        if (index == 0) {
            QString path;
            // The file's existence tells the two failures apart. If it was written but could not
            // be opened, the user hears that no app takes it, not that writing failed.
            if (!open(event, &path))
                text =
                    QFileInfo::exists(path) ? QString::fromUtf8(kOpenFailedMessage) : QString::fromUtf8(kFailedMessage);
        } else if (index == 1) {
            const QString path = saveToDocuments(event);
            text = QString::fromUtf8(path.isNull() ? kFailedMessage : kSavedMessage);
        }
        // The cancel row (index 2) leaves text empty, so nothing is shown. The guard drops the
        // message once the owner is destroyed.
        if (guard && notice && !text.isEmpty())
            notice(text);
    });
    sheet->show();
}
