#include "generation/rules/WorkList.h"

#include "data/Database.h"

namespace generation {

WorkList readWorkList(data::Database& db) {
    WorkList list;
    const auto rows = db.select(QStringLiteral(
        "SELECT GroupNo, ID, ClassCode, DivisionCode, TeacherCode, SubjectCode, COALESCE(PeriodCode,0), "
        "COALESCE(P1Insert,0), COALESCE(P2Insert,0), COALESCE(CCSystem,''), COALESCE(CTSystem,'') "
        "FROM AutoGenPhase1 ORDER BY rowid"));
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

void saveWorkList(data::Database& db, const WorkList& list) {
    data::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM AutoGenPhase1"));
    data::Statement insert(
        db, QStringLiteral(
                "INSERT INTO AutoGenPhase1 (GroupNo, ID, ClassCode, DivisionCode, TeacherCode, SubjectCode, "
                "PeriodCode, P1Insert, P2Insert, P1Status, P2Status, CCSystem, CTSystem, Inserted) "
                "VALUES (?,?,?,?,?,?,?,?,?,0,0,?,?,'')"));
    for (const auto& w : list) {
        insert.reset();
        insert.bindAll({w.groupNo, w.id, w.classCode, w.divisionCode, w.teacherCode, w.subjectCode,
                        w.periodCode, w.p1Insert, w.p2Insert, w.ccSystem, w.ctSystem});
        while (insert.next()) {
        }
    }
    tx.commit();
}

QString uniformConditionMessage(const QStringList& failures) {
    QString text = QStringLiteral("Uniform Period Condition Is Not Satisfied For The Following Classes\r");
    for (const auto& line : failures)
        text += line + QLatin1Char('\r');
    return text;
}

}   // namespace generation
