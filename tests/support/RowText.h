#pragma once
// A table's rows as short texts, so that a test compares what a table holds with one QCOMPARE:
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

}   // namespace testing
