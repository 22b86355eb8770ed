/*
 * Gives each test a fresh TestHome, a temporary folder of owner-writable copies of three packaged
 * resource files, and a LumenarAppDelegate holding a new UserModel. Members initialise in
 * declaration order, so the home exists before the folder and the delegate. The constructor then
 * points AppPaths at the copies, which tests overwrite or delete through writeResource and
 * removeResource. The destructor points AppPaths back at the packaged resources before the
 * delegate, folder and home are destroyed in reverse order.
 */
#pragma once

#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/FirstMenuModel.h"
#include "app/LumenarAppDelegate.h"
#include "platform/AppPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A fresh home, a running delegate with a user session (titles are
// registered on it) and an editable copy of the packaged resources.
class ModelFixture
{
public:
    ModelFixture()
        : home(std::make_unique<TestHome>())
    {
        for (const char *name : {"menulist.json", "calculator.dat", "config.plist"})
            copyShipped(QString::fromLatin1(name));
        // Runs only after the copies exist; the delegate member was already constructed before
        // this redirect.
        AppPaths::setResourcesDir(resources.path());
        delegate.setUserModel(std::make_unique<UserModel>());
    }

    ~ModelFixture() { AppPaths::setResourcesDir(QStringLiteral(":/resources")); }

    UserModel *user() const { return delegate.userModel(); }

    QString resourcePath(const QString &name) const { return resources.path() + QLatin1Char('/') + name; }
    QString documentPath(const QString &name) const { return AppPaths::documentsDir() + QLatin1Char('/') + name; }

    void writeResource(const QString &name, const QByteArray &content) const { write(resourcePath(name), content); }
    void removeResource(const QString &name) const { QFile::remove(resourcePath(name)); }

    static void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(content);
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file yields an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // "200;400[401,403];100": codes of the entries and their children.
    static QString describe(const QList<FirstMenuModel> &menu)
    {
        QStringList parts;
        for (const FirstMenuModel &entry : menu) {
            QString part = entry.code();
            // Only an isHaveChild of exactly 1 lists children: entries 200, 400 (children 401 and
            // 403) and 100 give "200;400[401,403];100". Children under any other flag show as
            // "[unexpected children]".
            if (entry.isHaveChild() == 1) {
                QStringList children;
                for (const ChildrenModel &child : entry.childrenArray())
                    children << child.code();
                part += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
            } else if (!entry.childrenArray().isEmpty()) {
                part += QStringLiteral("[unexpected children]");
            }
            parts << part;
        }
        return parts.join(QLatin1Char(';'));
    }

    std::unique_ptr<TestHome> home;
    QTemporaryDir resources;
    LumenarAppDelegate delegate;

private:
    void copyShipped(const QString &name)
    {
        const QString to = resourcePath(name);
        QFile::copy(QStringLiteral(":/resources/") + name, to);
        // Copies taken out of the Qt resource system are read-only, so owner write access is
        // granted to let tests overwrite them.
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};
