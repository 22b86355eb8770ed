#pragma once

#include <QString>

// Where the app keeps its files. The home is chosen once at start-up
// (--home, then $LUMENAR_HOME, then the platform's app-data folder); tests
// point it at a temporary folder.
class AppPaths
{
public:
    static void setHome(const QString &dir);
    static QString home();
    static QString documentsDir();   // <home>/Documents
    static QString cachesDir();      // <home>/Library/Caches
    static QString preferencesDir(); // <home>/Library/Preferences
    // The name inside the documents / caches folder; a null QString for no name.
    static QString documentPath(const QString &name);
    static QString cachePath(const QString &name);
    // Where the app's own files go: the documents folder.
    static QString filePath(const QString &name);

    // The packaged resources (config.plist, menulist.json, ...). Built into the
    // binary under ":/resources"; tests may point it at a folder of their own.
    static void setResourcesDir(const QString &dir);
    static QString resourcesDir();
    static QString resourcePath(const QString &name);

    // Resolves the home from the command line and environment (main only).
    static QString defaultHome();
};
