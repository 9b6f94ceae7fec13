/*
 * Reads and writes the rows of any master from its MasterDescription, building SQL out of the
 * description's quoted table and column names. listMaster joins the parent master's table when
 * there is one and applies the search pattern from containsPattern. saveMaster checks the entry,
 * then inside one transaction tests each name with nameTaken and calls updateRow or insertRow,
 * running the description's afterRename hook after an update. deleteMaster removes one row in its
 * own transaction. renameSubjectInSettings is a hook of the kind afterRename expects.
 */
#include "masters/rules/MasterRules.h"

#include "data/Database.h"
#include "shell/rules/SharedRoutines.h"

#include <sqlcipher/sqlite3.h>

namespace masters {

namespace {

QString id(const QString& name) { return data::quotedIdentifier(name); }

// The search text as a LIKE pattern that matches it anywhere, with its own % and _ taken literally.
QString containsPattern(const QString& text) {
    QString escaped;
    for (const QChar c : text.trimmed()) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The result has saved false and code 0; only the refusal text and the field to focus are set.
SaveResult refused(const QString& text, int focusField) {
    SaveResult r;
    r.refusal = {text, focusField};
    return r;
}

// True when another row (of the same parent, for a master that has one) holds the name already.
bool nameTaken(data::Database& db, const MasterDescription& m, const MasterField& f, const QString& name,
               int ownCode, int parentCode) {
    // The stored name is trimmed in SQL and the typed name was already trimmed by saveMaster, so
    // "Maths" and " maths " collide. A new row passes ownCode 0, which also keeps the code-0
    // "none" row from counting as a holder of the name.
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE trim(%2) = ? COLLATE NOCASE AND %3 <> ?")
                      .arg(id(m.table), id(f.column), id(m.codeColumn));
    data::Params params{name, ownCode};
    // With a parent, the same name may exist under different parents.
    if (m.parent) {
        sql += QStringLiteral(" AND %1 = ?").arg(id(m.parent->column));
        params.push_back(parentCode);
    }
    return db.exists(sql, params);
}

void updateRow(data::Database& db, const MasterDescription& m, int code, const MasterEntry& entry,
               const QStringList& names) {
    // The SET values are pushed in the order the placeholders appear, with the code for WHERE
    // last. names must hold one entry per field, as saveMaster builds it.
    QStringList sets;
    data::Params params;
    for (size_t i = 0; i < m.fields.size(); ++i) {
        sets << id(m.fields[i].column) + QStringLiteral(" = ?");
        params.push_back(names.at(int(i)));
    }
    if (m.parent) {
        sets << id(m.parent->column) + QStringLiteral(" = ?");
        params.push_back(entry.parentCode);
    }
    params.push_back(code);
    const int changed = db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                       .arg(id(m.table), sets.join(QStringLiteral(", ")), id(m.codeColumn)),
                                   params);
    // Another workstation deleted the row since it was chosen: nothing was saved, and the user is told
    // so as for any master row that vanished under a save.
    if (changed == 0)
        throw data::DbError(SQLITE_CONSTRAINT_FOREIGNKEY,
                            QStringLiteral("The row was deleted by another workstation."));
}

void insertRow(data::Database& db, const MasterDescription& m, int code, const MasterEntry& entry,
               const QStringList& names) {
    // Columns and params grow in step: code, then parent, then fields, then created-by. For
    // example, a parent, two fields and a created-by column give five columns and "?, ?, ?, ?, ?".
    QStringList columns{id(m.codeColumn)};
    data::Params params{code};
    if (m.parent) {
        columns << id(m.parent->column);
        params.push_back(entry.parentCode);
    }
    for (size_t i = 0; i < m.fields.size(); ++i) {
        columns << id(m.fields[i].column);
        params.push_back(names.at(int(i)));
    }
    if (!m.createdByColumn.isEmpty()) {
        columns << id(m.createdByColumn);
        params.push_back(entry.userCode);
    }
    QStringList marks;
    // There is one placeholder per bound value.
    for (size_t i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(id(m.table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
}

}   // namespace

QString containsLikePattern(const QString& text) { return containsPattern(text); }

std::vector<MasterRow> listMaster(data::Database& db, const MasterDescription& m, const QString& search,
                                  bool parentChosen, int parentCode) {
    // Columns are selected in the order the reading loop below takes them: code, then the parent's
    // code and name, then every field.
    QStringList select{QStringLiteral("t.") + id(m.codeColumn)};
    QString from = id(m.table) + QStringLiteral(" t");
    QStringList order;
    if (m.parent) {
        const MasterTable& p = masterTable(m.parent->list);
        select << QStringLiteral("t.") + id(m.parent->column) << QStringLiteral("p.") + id(p.nameColumn);
        // Being an inner join, this lists only rows whose parent code has a row in the parent
        // table.
        from += QStringLiteral(" JOIN %1 p ON p.%2 = t.%3")
                    .arg(id(p.table), id(p.codeColumn), id(m.parent->column));
        order << QStringLiteral("p.") + id(p.nameColumn);
    }
    for (const MasterField& f : m.fields)
        select << QStringLiteral("t.") + id(f.column);
    // The parent's name sorts first, so rows group by parent. The first field is the one searched
    // and the one the description may sort by, so a description needs at least one field.
    order << QStringLiteral("t.") + id(m.sortByName ? m.fields.front().column : m.codeColumn);

    QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE t.%3 > 0 AND t.%4 LIKE ? ESCAPE '\\'")
            .arg(select.join(QStringLiteral(", ")), from, id(m.codeColumn), id(m.fields.front().column));
    data::Params params{containsPattern(search)};
    // An unchosen parent lists the rows of every parent.
    if (m.parent && parentChosen) {
        sql += QStringLiteral(" AND t.%1 = ?").arg(id(m.parent->column));
        params.push_back(parentCode);
    }
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    std::vector<MasterRow> rows;
    for (const data::Row& r : db.select(sql, params)) {
        MasterRow row;
        int c = 0;
        row.code = r.toInt(c++);
        if (m.parent) {
            row.parentCode = r.toInt(c++);
            row.parentName = r.toText(c++);
        }
        // Each remaining column is a field, in the description's order.
        while (c < r.size())
            row.texts << r.toText(c++);
        rows.push_back(row);
    }
    return rows;
}

QString tooLongText(const MasterField& f) {
    // For example, "Subject Name :" loses its colon and trailing space, giving "'Subject Name'
    // Should Not Exceed 25 Characters" for a maxLength of 25.
    QString label = f.label.trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return QStringLiteral("'%1' Should Not Exceed %2 Characters").arg(label.trimmed()).arg(f.maxLength);
}

SaveResult saveMaster(data::Database& db, const MasterDescription& m, bool editing, int code,
                      const MasterEntry& entry) {
    // The parent check comes first and focuses -1, the parent box. The blank parent entry has code
    // 0 and is refused here.
    if (m.parent && entry.parentCode <= 0)
        return refused(m.parent->emptyText, -1);
    QStringList names;
    for (size_t i = 0; i < m.fields.size(); ++i) {
        // A missing text counts as empty and is refused like an empty box, focusing the first
        // empty field.
        names << entry.texts.value(int(i)).trimmed();
        if (names.back().isEmpty())
            return refused(m.fields[i].emptyText, int(i));
    }
    // The boxes take no more than the column holds; a caller other than the screen is held to it too.
    for (size_t i = 0; i < m.fields.size(); ++i)
        if (names.at(int(i)).size() > m.fields[i].maxLength)
            return refused(tooLongText(m.fields[i]), int(i));
    // The code-0 row stands for "none" everywhere: it is never renamed, as it is never deleted.
    if (editing && code <= 0)
        throw data::DbError(SQLITE_CONSTRAINT_FOREIGNKEY,
                            QStringLiteral("The row with code 0 is not a master row."));

    // Every refusal from here on returns before commit, so the duplicate checks and the write
    // happen together or not at all.
    data::Transaction transaction(db);
    const int ownCode = editing ? code : 0;
    for (size_t i = 0; i < m.fields.size(); ++i)
        if (nameTaken(db, m, m.fields[i], names.at(int(i)), ownCode, entry.parentCode))
            return refused(m.fields[i].duplicateText, int(i));

    SaveResult result;
    result.saved = true;
    if (editing) {
        // The old name is read before the update, so the hook gets the name as it was stored,
        // untrimmed.
        const QString oldName =
            db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(id(m.fields.front().column), id(m.table), id(m.codeColumn)),
                      {code})
                .toString();
        updateRow(db, m, code, entry, names);
        // The hook runs inside the same transaction, so the settings rename commits or fails
        // together with the row.
        if (m.afterRename)
            m.afterRename(db, code, oldName, names.front());
        result.code = code;
        result.message = m.updatedText;
    } else {
        // The code is drawn inside the open transaction, just before the insert that uses it.
        result.code = modVaviDizer::GenerateCode(db, m.table, m.codeColumn);
        insertRow(db, m, result.code, entry, names);
        result.message = m.savedText;
    }
    transaction.commit();
    return result;
}

bool deleteMaster(data::Database& db, const MasterDescription& m, int code) {
    if (code <= 0)
        return false;   // the code-0 row stands for "none" and is never deleted
    data::Transaction transaction(db);
    const int deleted =
        db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(id(m.table), id(m.codeColumn)), {code});
    transaction.commit();
    // A code with no row deletes nothing and returns false, so the caller can report that nothing
    // was done.
    return deleted > 0;
}

void renameSubjectInSettings(data::Database& db, int subjectCode, const QString& oldName,
                             const QString& newName) {
    // The subject settings table exists only once phase I settings were saved.
    if (db.tableExists(QStringLiteral("AGP1SubjectDetails")))
        db.execute(QStringLiteral("UPDATE AGP1SubjectDetails SET SubjectName = ? WHERE SubjectCode = ?"),
                   {newName, subjectCode});
    // The subject-teacher settings name the subject only by its text. They are renamed when a row holds
    // the old name exactly; the rename then takes every row of that name.
    if (db.tableExists(QStringLiteral("AGP1SubjectTeacherDetails")) &&
        db.exists(QStringLiteral("SELECT 1 FROM AGP1SubjectTeacherDetails "
                                 "WHERE trim(SubjectName) = ? COLLATE BINARY"),
                  {oldName}))
        db.execute(
            QStringLiteral("UPDATE AGP1SubjectTeacherDetails SET SubjectName = ? WHERE SubjectName = ?"),
            {newName, oldName});
}

}   // namespace masters
