#pragma once
// A table's rows as texts, so that a test compares what a table holds with one QCOMPARE:
//
//   rowsAs(db, "SELECT TeacherCode, ClassCode FROM WorkAllotmentEntry ORDER BY 1, 2", "%1:%2")
//       == QStringList{"1:2", "3:1"}

#include "data/Database.h"

#include <QString>
#include <QStringList>

namespace testing {

// Each row of the query as `pattern` with %1, %2, ... standing for its columns' texts (empty for null).
inline QStringList rowsAs(data::Database& db, const QString& query, const QString& pattern,
                          const data::Params& params = {}) {
    QStringList texts;
    for (const data::Row& r : db.select(query, params)) {
        QString text = pattern;
        for (int i = 0; i < r.size(); ++i)
            text = text.arg(r.toText(i));
        texts << text;
    }
    return texts;
}

// Every row of the table in the order it was written, cells joined by "|" ("<null>" for null): what a
// test compares to prove that a refusal wrote nothing.
inline QStringList tableRows(data::Database& db, const QString& table) {
    QStringList rows;
    for (const data::Row& r : db.select(QStringLiteral("SELECT * FROM ") + data::quotedIdentifier(table) +
                                        QStringLiteral(" ORDER BY rowid"))) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i)
            cells << (r.isNull(i) ? QStringLiteral("<null>") : r.toText(i));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

}   // namespace testing
