/*
 * Reads and writes the work lists kept in AutoGenPhase1 and AutoGenPhase2, sums their pending
 * periods and builds the uniform-period message. readWorkList turns each stored row, in rowid
 * order, into a WorkRow, reading Null numbers as 0 and Null texts as "". saveWorkList uses
 * periodsChanged to compare the table with the list. When the table differs only in P1Insert and
 * P2Insert, saveWorkList updates just those cells. Otherwise it empties the table and inserts the
 * whole list, with both paths inside one transaction committed at the end.
 */
#include "generation/rules/WorkList.h"

#include "data/Database.h"

#include <algorithm>
#include <optional>

namespace generation {

WorkList readWorkList(data::Database& db, WorkListTable table) {
    WorkList list;
    // AutoGenPhase2 has no ID, so a literal 0 fills that column and both queries yield the same
    // eleven columns. Ordering by rowid keeps the list in insertion order, which periodsChanged
    // relies on when it pairs stored rows with list indexes.
    const auto rows = db.select(
        table == WorkListTable::PhaseOne
            ? QStringLiteral("SELECT GroupNo, ID, ClassCode, DivisionCode, TeacherCode, SubjectCode, "
                             "COALESCE(PeriodCode,0), COALESCE(P1Insert,0), COALESCE(P2Insert,0), "
                             "COALESCE(CCSystem,''), COALESCE(CTSystem,'') FROM AutoGenPhase1 ORDER BY rowid")
            : QStringLiteral(
                  "SELECT GroupNo, 0, ClassCode, DivisionCode, TeacherCode, SubjectCode, "
                  "COALESCE(PeriodCode,0), COALESCE(P1Insert,0), COALESCE(P2Insert,0), "
                  "COALESCE(CCSystem,''), COALESCE(CTSystem,'') FROM AutoGenPhase2 ORDER BY rowid"));
    list.reserve(rows.size());
    for (const auto& r : rows) {
        WorkRow w;
        w.groupNo = r.toInt(0);
        w.id = r.toInt(1);
        w.classCode = r.toInt(2);
        w.divisionCode = r.toInt(3);
        w.teacherCode = r.toInt(4);
        w.subjectCode = r.toInt(5);
        w.periodCode = r.toInt(6);
        w.p1Insert = r.toInt(7);
        w.p2Insert = r.toInt(8);
        w.ccSystem = r.toText(9);
        w.ctSystem = r.toText(10);
        list.push_back(w);
    }
    return list;
}

namespace {

// The stored rows (rowid, index in the list) whose periods differ from the list's, when the table holds
// the list's rows but for their periods (P1Insert, P2Insert); nothing when it holds other rows.
std::optional<std::vector<std::pair<qint64, size_t>>> periodsChanged(data::Database& db, const WorkList& list,
                                                                     bool phaseOne) {
    std::vector<std::pair<qint64, size_t>> changed;
    data::Statement stored(db, phaseOne
                                   ? QStringLiteral("SELECT rowid, GroupNo, ID, ClassCode, DivisionCode, "
                                                    "TeacherCode, SubjectCode, PeriodCode, P1Insert, "
                                                    "P2Insert, P1Status, P2Status, CCSystem, CTSystem, "
                                                    "Inserted FROM AutoGenPhase1 ORDER BY rowid")
                                   : QStringLiteral("SELECT rowid, GroupNo, 0, ClassCode, DivisionCode, "
                                                    "TeacherCode, SubjectCode, PeriodCode, P1Insert, "
                                                    "P2Insert, P1Status, P2Status, CCSystem, CTSystem, "
                                                    "Inserted FROM AutoGenPhase2 ORDER BY rowid"));
    // A Null number reads as -1. For P1Insert and P2Insert the Null test is therefore made on its
    // own below, so a stored Null is never taken as a period count of -1.
    const auto number = [&stored](int k) { return stored.columnIsNull(k) ? -1 : int(stored.columnInt(k)); };
    const auto textIs = [&stored](int k, const QString& text) {
        if (stored.columnIsNull(k))
            return false;
        const QByteArrayView bytes = stored.columnBytes(k);
        // An empty text matches only a stored empty value, never Null. Thus textIs(14, QString())
        // accepts only the '' that the full insert writes into Inserted.
        return text.isEmpty() ? bytes.isEmpty() : QString::fromUtf8(bytes) == text;
    };
    size_t i = 0;
    while (stored.next()) {
        // The table has more rows than the list, so the table must be rewritten.
        if (i == list.size())
            return std::nullopt;
        const WorkRow& w = list[i++];
        // Every column but the two period counts must equal the list row, and P1Status, P2Status
        // and Inserted must hold the 0, 0 and '' the full insert stores. Any other content forces
        // a rewrite.
        const bool same = number(1) == w.groupNo && number(2) == w.id && number(3) == w.classCode &&
                          number(4) == w.divisionCode && number(5) == w.teacherCode &&
                          number(6) == w.subjectCode && number(7) == w.periodCode && number(10) == 0 &&
                          number(11) == 0 && textIs(12, w.ccSystem) && textIs(13, w.ctSystem) &&
                          textIs(14, QString());
        if (!same)
            return std::nullopt;
        if (stored.columnIsNull(8) || stored.columnIsNull(9) || number(8) != w.p1Insert ||
            number(9) != w.p2Insert)
            changed.emplace_back(stored.columnInt(0), i - 1);
    }
    // The table has fewer rows than the list. An empty table with an empty list passes this check
    // and yields an empty change set.
    if (i != list.size())
        return std::nullopt;
    return changed;
}

}   // namespace

void saveWorkList(data::Database& db, const WorkList& list, WorkListTable table) {
    data::Transaction tx(db);
    const bool phaseOne = table == WorkListTable::PhaseOne;
    // Runs and screens save the list again and again while it mostly stays the same but for a few
    // periods: then only those are written, instead of every row twice.
    if (const auto changed = periodsChanged(db, list, phaseOne)) {
        // An empty change set means the table already matches the list, so only the commit runs.
        if (!changed->empty()) {
            data::Statement update(db, phaseOne ? QStringLiteral("UPDATE AutoGenPhase1 SET P1Insert = ?, "
                                                                 "P2Insert = ? WHERE rowid = ?")
                                                : QStringLiteral("UPDATE AutoGenPhase2 SET P1Insert = ?, "
                                                                 "P2Insert = ? WHERE rowid = ?"));
            for (const auto& [rowid, index] : *changed) {
                const WorkRow& w = list[index];
                // The statement is reused for each changed row, so it is reset before new values
                // are bound.
                update.reset();
                update.bindAll({w.p1Insert, w.p2Insert, rowid});
                while (update.next()) {
                }
            }
        }
        tx.commit();
        return;
    }
    // The full rewrite empties the table first, so no row from an earlier save survives next to
    // the new list.
    db.execute(phaseOne ? QStringLiteral("DELETE FROM AutoGenPhase1")
                        : QStringLiteral("DELETE FROM AutoGenPhase2"));
    data::Statement insert(
        db,
        phaseOne
            ? QStringLiteral("INSERT INTO AutoGenPhase1 (GroupNo, ID, ClassCode, DivisionCode, TeacherCode, "
                             "SubjectCode, PeriodCode, P1Insert, P2Insert, P1Status, P2Status, CCSystem, "
                             "CTSystem, Inserted) VALUES (?,?,?,?,?,?,?,?,?,0,0,?,?,'')")
            : QStringLiteral("INSERT INTO AutoGenPhase2 (GroupNo, ClassCode, DivisionCode, TeacherCode, "
                             "SubjectCode, PeriodCode, P1Insert, P2Insert, P1Status, P2Status, CCSystem, "
                             "CTSystem, Inserted) VALUES (?,?,?,?,?,?,?,?,0,0,?,?,'')"));
    for (const auto& w : list) {
        insert.reset();
        // The bound values must follow the column list: GroupNo, then ID for phase one only, then
        // the nine others. For example, phase two binds 11 values against its 11 placeholders.
        data::Params values{w.groupNo};
        if (phaseOne)
            values.push_back(w.id);
        for (const QVariant& v : data::Params{w.classCode, w.divisionCode, w.teacherCode, w.subjectCode,
                                              w.periodCode, w.p1Insert, w.p2Insert, w.ccSystem, w.ctSystem})
            values.push_back(v);
        insert.bindAll(values);
        while (insert.next()) {
        }
    }
    tx.commit();
}

qint64 pendingPeriods(const WorkList& list) {
    qint64 sum = 0;
    for (const WorkRow& w : list)
        sum += std::max<qint64>(0, qint64(w.p1Insert) + w.p2Insert);
    return sum;
}

QString uniformConditionMessage(const QStringList& failures) {
    // Every line, the heading included, ends in a carriage return. For example, failures {"A",
    // "B"} yield the heading, "\r", "A\r", "B\r".
    QString text = QStringLiteral("Uniform Period Condition Is Not Satisfied For The Following Classes\r");
    for (const auto& line : failures)
        text += line + QLatin1Char('\r');
    return text;
}

}   // namespace generation
