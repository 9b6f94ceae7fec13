#include "generation/rules/FreePeriodMarks.h"

#include "data/Database.h"
#include "generation/rules/Percentages.h"

namespace generation {

namespace {

// True when any placed period in VaviDizer has the code in the given column at the period, whoever
// placed it. The column is spliced into the SQL text, so only a fixed column name may be passed
// here.
bool placedInPeriod(data::Database& db, const QString& column, int code, int period) {
    // column comes from this file only (TeacherCode or SubjectCode).
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE ") + column +
                         QStringLiteral(" = ? AND PeriodCode = ?"),
                     {code, period});
}

// Runs the query only to see whether it fails: a data::DbError, such as a missing table or column,
// gives false, while any other exception passes through.
bool readable(data::Database& db, const QString& sql) {
    try {
        db.select(sql);
        return true;
    } catch (const data::DbError&) {
        return false;
    }
}

}   // namespace

std::optional<QString> teacherMarkRefusal(data::Database& db, const Week& week, bool uniform,
                                          const Validity* validity, const FreeRow& teacher, int period) {
    const QString& name = teacher.name;
    // Only the uniform option makes class-teacher periods binding; without it both class-teacher
    // checks are skipped and only placed periods and the week load can refuse.
    if (uniform) {
        const data::Rows own = db.select(
            QStringLiteral("SELECT PeriodCode FROM TeacherMaster WHERE TeacherCode = ?"), {teacher.code});
        if (!own.empty()) {
            // The class-teacher period is the first column of the first matching row, and 0 or
            // below means none, so PeriodCode 3 refuses period 3 only and never refuses anything
            // when it is 0.
            const int classTeacherPeriod = own.front().toInt(0);
            if (classTeacherPeriod > 0 && classTeacherPeriod == period)
                return QStringLiteral("Teacher ") + name +
                       QStringLiteral(
                           " Is Alloted As Class Teacher In This Period.\rHence He/She Cannot Be Free "
                           "During This Period");
            // Reached only when the teacher has a TeacherMaster row. A null validity, a teacher it
            // does not list, or a period outside the load vector refuses nothing; load is 0-based,
            // so period 1 reads load[0].
            const ValidityRow* row = validity ? validity->teacher(teacher.code) : nullptr;
            if (row && period >= 1 && period <= int(row->load.size()) && row->load[size_t(period - 1)] > 0)
                return QStringLiteral(
                    "This Period Cannot Be Free Because \rIt Is Combined With Some Teacher Who "
                    "Is A Class Teacher During This Period");
        }
    }
    // Checked after the class-teacher reasons, so a period that is both a class-teacher period and
    // already placed shows the class-teacher message.
    if (placedInPeriod(db, QStringLiteral("TeacherCode"), teacher.code, period))
        return QStringLiteral("Already A Period Is Alloted For Teacher ") + name +
               QStringLiteral(
                   " In 'Manual Period Entry'. Hence He/She Cannot Be Free In This Period. If You Want "
                   "To Make This Period Free Make Modifications In 'Manual Period Entry' Screen For "
                   "This Teacher And Make An Entry Here.");
    return teacherLimitRefusal(week, teacher, period);
}

std::optional<QString> subjectMarkRefusal(data::Database& db, const Week& week, bool uniform,
                                          const std::vector<std::pair<int, int>>& reserved,
                                          const FreeRow& subject, int period,
                                          const std::vector<SubjectTeacher>& teachers) {
    const QString& name = subject.name;
    // Any class teacher of this subject whose class-teacher period is this period refuses it;
    // PeriodCode > 0 keeps teachers without a class-teacher period from matching period 0.
    if (uniform && db.exists(QStringLiteral("SELECT 1 FROM TeacherMaster WHERE SubjectCode = ? AND "
                                            "PeriodCode > 0 AND PeriodCode = ?"),
                             {subject.code, period}))
        return QStringLiteral("Subject ") + name +
               QStringLiteral(" Is Alloted In 'Class Teacher Entry' For This Period.");
    // Scanned linearly, and the first match returns, so duplicate pairs in reserved change
    // nothing.
    for (const auto& [code, reservedPeriod] : reserved)
        if (code == subject.code && reservedPeriod == period)
            return QStringLiteral(
                "This Period Is Already Reserved For This Subject\rHence This Period Cannot Be "
                "Free");
    if (placedInPeriod(db, QStringLiteral("SubjectCode"), subject.code, period))
        return QStringLiteral("Already A Period Is Alloted For Subject ") + name +
               QStringLiteral(" In 'Manual Period Entry'.\rHence ") + name +
               QStringLiteral(
                   " Cannot Be Free In This Period.\rIf You Want To Make This Period Free Make "
                   "Modifications In 'Manual Period Entry' Screen For this Subject And Make An Entry "
                   "Here.");
    // Reached only when no database or reserved-period reason applies; the loads of the subject's
    // teachers then decide.
    return subjectLimitRefusal(week, subject, period, teachers);
}

QString teacherWeeklyPeriods(data::Database& db, int teacherCode) {
    const data::Rows rows = db.select(
        QStringLiteral("SELECT NoOfPeriods FROM TeacherMaster WHERE TeacherCode = ?"), {teacherCode});
    // The text comes from the first matching row; no matching row gives an empty text.
    return rows.empty() ? QString() : rows.front().toText(0);
}

bool anyAllotmentExists(data::Database& db) {
    return db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry"));
}

std::optional<QString> achievedPercentage(data::Database& db) {
    // COALESCE makes an empty allotment table sum to 0 rather than NULL, which achievedPercentText
    // reads as nothing to show.
    const qint64 total =
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(NoOfSectionPeriods), 0) FROM WorkAllotmentEntry"))
            .toLongLong();
    const int filled = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer")).toInt();
    // For example, 25 placed of 40 allotted gives "62.5", and 40 of 40 gives "100".
    const QString text = achievedPercentText(filled, total);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool teacherSettingTableExists(data::Database& db) {
    return readable(db, QStringLiteral("SELECT TeacherName FROM AGP1TeacherDetails"));
}

bool subjectSettingTableExists(data::Database& db) {
    return readable(db, QStringLiteral("SELECT SubjectName FROM AGP1SubjectDetails"));
}

}   // namespace generation
