#include "generation/rules/WorkList.h"

#include "data/Database.h"

#include <algorithm>

namespace generation {

WorkList readWorkList(data::Database& db, WorkListTable table) {
    WorkList list;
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

void saveWorkList(data::Database& db, const WorkList& list, WorkListTable table) {
    data::Transaction tx(db);
    const bool phaseOne = table == WorkListTable::PhaseOne;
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

int pendingPeriods(const WorkList& list) {
    int sum = 0;
    for (const WorkRow& w : list)
        sum += std::max(0, w.p1Insert + w.p2Insert);
    return sum;
}

QString uniformConditionMessage(const QStringList& failures) {
    QString text = QStringLiteral("Uniform Period Condition Is Not Satisfied For The Following Classes\r");
    for (const auto& line : failures)
        text += line + QLatin1Char('\r');
    return text;
}

}   // namespace generation
