#pragma once
// A small school for the maintenance tests: three teachers (two of them class teachers), allotments,
// placed periods of each marker, a substitution and phase I settings, and a way to read a database's
// whole content so that "untouched" and "the same rows" can be compared.

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "support/RowText.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>

namespace maintenancefixture {

// Writes the school; `markers` are the Manual values of the placed periods, one period each.
inline void buildSchool(data::Database& db, const QStringList& markers = {"M", "1", "2"}) {
    testing::SchoolBuilder(db)
        .week(5, 7, 7)
        .subjects(3)
        .teachers(3)
        .classes(2, 2)
        .allot(1, 1, 1, 1, 5)
        .allot(2, 1, 2, 2, 4)
        .allot(3, 2, 1, 3, 6)
        .build();
    data::Transaction t(db);
    db.execute("UPDATE TeacherMaster SET ClassCode=1, DivisionCode=1, SubjectCode=1, PeriodCode=1 "
               "WHERE TeacherCode=1");
    db.execute("UPDATE TeacherMaster SET ClassCode=1, DivisionCode=2, SubjectCode=2, PeriodCode=0 "
               "WHERE TeacherCode=2");
    int period = 1;
    for (const QString& m : markers)
        testing::rows::insertPlaced(db, 1, 1, 1, period++, 1, 1, m);
    db.execute("INSERT INTO SubstituteAllotment VALUES (1, '2024-01-15', 1, 1, 0, 1, 1, 1, 1, 'S', 2)");
    t.commit();
}

using testing::tableRows;

// The tables of the file and their rows, as one text (schema version included).
inline QString content(data::Database& db) {
    QStringList parts{"version " + QString::number(db.userVersion())};
    for (const data::Row& t : db.select(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
        parts << t.toText(0) + ":" + tableRows(db, t.toText(0)).join(';');
    return parts.join('\n');
}

// The content of the database file at `path`, opened as the program opens one (without writing).
inline QString contentOf(const QString& path) {
    data::Database db;
    data::checkDatabaseFile(db, data::DatabaseKind::Main, path, testing::kTestKey);
    return content(db);
}

// Writes the bytes into a new file at `path` (a test's fixture); false when it cannot.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}   // namespace maintenancefixture
