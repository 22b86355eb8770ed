#pragma once

#include <QString>

class DemoStore;

// The platform's tables, made and changed by numbered migrations. Each
// database records the migrations applied to it (schema_migrations); at start
// the missing ones run in one transaction, with other instances starting at
// the same time waiting for it. A database that has migrations this platform
// does not know is refused: it was made by a newer one.
class DemoSchema
{
public:
    // The newest migration this platform knows.
    static int latestVersion();

    // The version the database records; 0 for a new (or unversioned) one, -1
    // when it cannot be read.
    static int versionOf(DemoStore &store);

    // Applies the missing migrations. On failure nothing is changed and *error
    // says why.
    static bool upgrade(DemoStore &store, QString *error);

    // Key of the section in which instances start one at a time.
    static constexpr qint64 kStartUpLock = 0x4c756d656e6172; // "Lumenar"
};
