/*
 * Builds the allotment reports from the database: class-divisions whose allotted periods differ
 * from the periods per week, the class and division choices, three-column blocks per
 * class-division or per teacher, filtered row sets for the classwise and teacherwise registers,
 * and a blank entry format. Every count of allotted periods applies the combined counting fragment
 * for the side it tallies, so a report and its blank-period figure agree on which allotment rows
 * count. Each function reads the database afresh and returns its own grid or rows; only the
 * anonymous helpers are shared among them.
 */
#include "reports/rules/AllotmentRegisters.h"

#include "combined/rules/CombinedGroups.h"
#include "masters/rules/MasterLists.h"
#include "reports/rules/RegisterGrid.h"

#include <set>
#include <utility>

namespace reports {

// Periods is the week's periods minus those allotted, and HAVING keeps both shortfalls and
// excesses: with 40 per week, an allotment of 38 gives 2 and one of 42 gives -2, while 40 exactly
// drops out.
data::Rows nonTalliedClassDivisions(data::Database& db, int periodsPerWeek) {
    // The filter stands in WHERE, not in the join: a class-division with rows of which none counts has
    // nothing left to group and drops out, while one without any row keeps its one empty row.
    return db.select(
        QStringLiteral("SELECT (? - COALESCE(SUM(w.NoOfSectionPeriods), 0)) AS Periods, b.DivisionName, "
                       "a.ClassName, a.ClassOrder, b.DivisionCode "
                       "FROM ClassDivisionMaster a "
                       "INNER JOIN ClassDivisionDetails b ON a.ClassCode = b.ClassCode "
                       "LEFT JOIN WorkAllotmentEntry w "
                       "ON w.ClassCode = b.ClassCode AND w.DivisionCode = b.DivisionCode "
                       "WHERE a.ClassCode > 0 AND b.DivisionCode > 0 AND ") +
            combined::kCountsForClassDivision +
            QStringLiteral(" GROUP BY a.ClassCode, b.DivisionCode HAVING Periods <> 0 "
                           "ORDER BY a.ClassOrder, b.DivisionCode, a.ClassCode"),
        {periodsPerWeek});
}

// The field names match the column aliases of nonTalliedClassDivisions, and kSerialNumber fills
// the first column with a running number instead of a column's value.
shell::WeekGrid nonTalliedGrid(const data::Rows& rows) {
    return listGrid(
        QStringLiteral("Sl.No. |^Class  Name              |^Division  Name         |>Periods      "),
        {kSerialNumber, QStringLiteral("ClassName"), QStringLiteral("DivisionName"),
         QStringLiteral("Periods")},
        rows);
}

// Divisions attach to the class with the same code, in code order; a division whose class is not
// among the combo entries is dropped, and a class without divisions keeps an empty list.
std::vector<ClassChoice> classChoices(data::Database& db) {
    std::vector<ClassChoice> classes;
    for (const shell::ComboEntry& c : masters::classComboEntries(db))
        classes.push_back({c.code, c.name, {}});
    for (const data::Row& r : db.select(
             QStringLiteral("SELECT ClassCode, DivisionCode, DivisionName FROM ClassDivisionDetails "
                            "WHERE ClassCode > 0 AND DivisionCode > 0 ORDER BY ClassCode, DivisionCode")))
        for (ClassChoice& c : classes)
            if (c.code == r.toInt(0))
                c.divisions.push_back({r.toInt(1), r.toText(2)});
    return classes;
}

namespace {

using shell::Shade;

// A block's title, captions and lines, then an empty line, the totals and the empty line that ends it.
void addBlock(shell::WeekGrid& g, const QString& title, bool titleAcross, const QStringList& captions,
              const QStringList& lines, const QStringList& totals) {
    // A block takes the title row, the caption row, one row per line (text in the third column
    // only), an empty row, the totals and a closing empty row: two lines make seven rows. The
    // captions and totals must each hold at least three texts.
    const int top = g.addRow();
    if (titleAcross) {
        for (int c = 0; c < 3; ++c) {
            g.setText(top, c, title);
            g.setShade(top, c, Shade::LightBlue);
        }
        // With titleAcross the title is written into all three cells and spanned, so it shows once
        // across the block.
        g.addSpan({top, 0, 1, 3});
    } else {
        g.setText(top, 0, title);
        g.setShade(top, 0, Shade::LightBlue);
    }
    const int captionRow = g.addRow();
    for (int c = 0; c < 3; ++c) {
        g.setText(captionRow, c, captions[c]);
        g.setShade(captionRow, c, Shade::LightGreen);
    }
    for (const QString& line : lines)
        g.setText(g.addRow(), 2, line);
    g.addRow();
    const int totalRow = g.addRow();
    for (int c = 0; c < 3; ++c)
        g.setText(totalRow, c, totals[c]);
    g.addRow();
}

// No header row: each block brings its own captions. The caption texts only set the column widths,
// so their trailing spaces widen the columns.
shell::WeekGrid blockGrid(const QStringList& captions) {
    shell::WeekGrid g = shell::WeekGrid::headerless(3);
    for (int c = 0; c < 3; ++c)
        g.column(c).widthText = captions[c];
    return g;
}

const QStringList kClassCaptions = {QStringLiteral("Periods Per Week        "),
                                    QStringLiteral("Periods Alloted        "),
                                    QStringLiteral("Subject / Teacher  : Periods          ")};
const QStringList kTeacherCaptions = {QStringLiteral("Periods Per Week        "),
                                      QStringLiteral("Periods Alloted        "),
                                      QStringLiteral("Class / Subject  : Periods          ")};

// Negative when a class-division or teacher is over-allotted: 40 per week less 42 allotted gives
// "Blank Periods : -2".
QString blankPeriods(qint64 left) { return QStringLiteral("Blank Periods : ") + QString::number(left); }

}   // namespace

// One prepared statement serves every chosen class-division, rebound for each; blocks follow the
// order of `chosen`. With 40 per week and lines of 8 and 7 periods, the totals read 40, 15 and
// "Blank Periods : 25".
shell::WeekGrid classAllotmentBlocks(data::Database& db, const std::vector<ClassDivisionChoice>& chosen,
                                     int periodsPerWeek) {
    shell::WeekGrid g = blockGrid(kClassCaptions);
    data::Statement lines(
        db, QStringLiteral("SELECT b.TeacherShortName, c.SubjectShortName, a.NoOfSectionPeriods "
                           "FROM WorkAllotmentEntry a "
                           "INNER JOIN TeacherMaster b ON a.TeacherCode = b.TeacherCode "
                           "INNER JOIN SubjectMaster c ON a.SubjectCode = c.SubjectCode "
                           "WHERE a.ClassCode = ? AND a.DivisionCode = ? AND ") +
                combined::kCountsForClassDivision + QStringLiteral(" ORDER BY a.rowid"));
    for (const ClassDivisionChoice& cd : chosen) {
        QStringList texts;
        qint64 allotted = 0;   // whole however large: a total wrapped round would tally
        // Reset before binding, so the statement runs again from its first row for the next
        // class-division instead of going on from where the last one stopped.
        lines.reset();
        lines.bind(1, cd.classCode);
        lines.bind(2, cd.divisionCode);
        while (lines.next()) {
            const qint64 periods = lines.column(2).toLongLong();
            // Right-aligned in 33 characters, so that the lines of a block end in one column.
            texts << (lines.column(1).toString() + QStringLiteral(" / ") + lines.column(0).toString() +
                      QStringLiteral(" : ") + QString::number(periods))
                         .rightJustified(33, QLatin1Char(' '));
            allotted += periods;
        }
        addBlock(g, QStringLiteral("Class : ") + cd.className + QStringLiteral(" / ") + cd.divisionName,
                 false, kClassCaptions, texts,
                 {QString::number(periodsPerWeek), QString::number(allotted),
                  blankPeriods(periodsPerWeek - allotted)});
    }
    return g;
}

// The first total pairs the teacher's own periods with the week's, as "32/40", and the blank
// periods are counted from the teacher's figure, not from the week's.
shell::WeekGrid teacherAllotmentBlocks(data::Database& db, const std::vector<shell::ComboEntry>& chosen,
                                       int periodsPerWeek) {
    shell::WeekGrid g = blockGrid(kTeacherCaptions);
    data::Statement lines(
        db, QStringLiteral("SELECT c.ClassName, b.DivisionName, d.SubjectShortName, a.NoOfSectionPeriods "
                           "FROM WorkAllotmentEntry a "
                           "INNER JOIN ClassDivisionDetails b "
                           "ON a.ClassCode = b.ClassCode AND a.DivisionCode = b.DivisionCode "
                           "INNER JOIN ClassDivisionMaster c ON b.ClassCode = c.ClassCode "
                           "INNER JOIN SubjectMaster d ON a.SubjectCode = d.SubjectCode "
                           "WHERE a.TeacherCode = ? AND ") +
                combined::kCountsForTeacher + QStringLiteral(" ORDER BY a.rowid"));
    data::Statement working(db,
                            QStringLiteral("SELECT NoOfPeriods FROM TeacherMaster WHERE TeacherCode = ?"));
    for (const shell::ComboEntry& t : chosen) {
        QStringList texts;
        qint64 allotted = 0;
        lines.reset();
        lines.bind(1, t.code);
        while (lines.next()) {
            const qint64 periods = lines.column(3).toLongLong();
            // Class and division names run together before the subject, as "XIIA/Maths : 8";
            // unlike the class blocks, these lines are not right-justified.
            texts << lines.column(0).toString() + lines.column(1).toString() + QLatin1Char('/') +
                         lines.column(2).toString() + QStringLiteral(" : ") + QString::number(periods);
            allotted += periods;
        }
        working.reset();
        working.bind(1, t.code);
        // A teacher code with no TeacherMaster row counts as 0 periods, so its blank periods come
        // out as minus its allotment.
        const qint64 teacherPeriods = working.next() ? working.column(0).toLongLong() : 0;
        addBlock(g, QStringLiteral("Teacher : ") + t.name, true, kTeacherCaptions, texts,
                 {QString::number(teacherPeriods) + QLatin1Char('/') + QString::number(periodsPerWeek),
                  QString::number(allotted), blankPeriods(teacherPeriods - allotted)});
    }
    return g;
}

namespace {

// The rows whose two key columns form a chosen pair, in the order read.
data::Rows onlyChosen(const data::Rows& all, const std::set<std::pair<int, int>>& chosen, int first,
                      int second) {
    // A negative `second` means a one-column key: the pair is matched with 0 in its place, which
    // is how the teacherwise keys are built. Rows keep their read order, and each matching row is
    // kept, even several with the same key.
    data::Rows rows;
    for (const data::Row& r : all)
        if (chosen.count({r.toInt(first), second < 0 ? 0 : r.toInt(second)}))
            rows.push_back(r);
    return rows;
}

}   // namespace

// The filter runs here after every row is read: columns 5 and 6 are the division side's codes, so
// a class-division without allotments still carries its key. Blankperiod repeats on each row of a
// class-division, from a subquery that applies the same counting rule; both %1 take the one
// fragment.
data::Rows classwiseAllotmentRows(data::Database& db, const std::vector<ClassDivisionChoice>& chosen,
                                  int periodsPerWeek) {
    // The counting rule stands in WHERE, after the outer join: a class-division without rows keeps one
    // empty row, one whose rows all drop out has none (and so no group).
    const data::Rows all = db.select(
        QStringLiteral("SELECT t.TeacherShortName, s.SubjectShortName, a.NoOfSectionPeriods, d.ClassName, "
                       "e.DivisionName, e.ClassCode, e.DivisionCode, d.ClassOrder, "
                       "? - COALESCE((SELECT SUM(a1.NoOfSectionPeriods) FROM WorkAllotmentEntry a1 "
                       "WHERE a1.ClassCode = e.ClassCode AND a1.DivisionCode = e.DivisionCode AND %1), 0) "
                       "AS Blankperiod "
                       "FROM ClassDivisionDetails e "
                       "INNER JOIN ClassDivisionMaster d ON e.ClassCode = d.ClassCode "
                       "LEFT JOIN WorkAllotmentEntry a "
                       "ON a.ClassCode = e.ClassCode AND a.DivisionCode = e.DivisionCode "
                       "LEFT JOIN TeacherMaster t ON a.TeacherCode = t.TeacherCode "
                       "LEFT JOIN SubjectMaster s ON a.SubjectCode = s.SubjectCode "
                       "WHERE e.ClassCode > 0 AND e.DivisionCode > 0 AND %1 "
                       "ORDER BY d.ClassOrder, e.DivisionCode, e.ClassCode, a.rowid")
            .arg(combined::kCountsForClassDivision),
        {periodsPerWeek});
    std::set<std::pair<int, int>> keys;
    for (const ClassDivisionChoice& c : chosen)
        keys.insert({c.classCode, c.divisionCode});
    // Columns 5 and 6 are e.ClassCode and e.DivisionCode in the select list above.
    return onlyChosen(all, keys, 5, 6);
}

// Blank periods come from the teacher's own NoOfPeriods, so no week figure is taken. Column 6 is
// e.TeacherCode, read from the teacher side so that a teacher without allotments keeps a key.
data::Rows teacherwiseAllotmentRows(data::Database& db, const std::vector<shell::ComboEntry>& chosen) {
    const data::Rows all = db.select(
        QStringLiteral(
            "SELECT c.ClassName, b.DivisionName, d.SubjectShortName, a.NoOfSectionPeriods, "
            "e.TeacherName, e.NoOfPeriods, e.TeacherCode, "
            "e.NoOfPeriods - COALESCE((SELECT SUM(a1.NoOfSectionPeriods) FROM WorkAllotmentEntry a1 "
            "WHERE a1.TeacherCode = e.TeacherCode AND %1), 0) AS Blankperiods "
            "FROM TeacherMaster e "
            "LEFT JOIN WorkAllotmentEntry a ON a.TeacherCode = e.TeacherCode "
            "LEFT JOIN ClassDivisionDetails b "
            "ON a.ClassCode = b.ClassCode AND a.DivisionCode = b.DivisionCode "
            "LEFT JOIN ClassDivisionMaster c ON b.ClassCode = c.ClassCode "
            "LEFT JOIN SubjectMaster d ON a.SubjectCode = d.SubjectCode "
            "WHERE e.TeacherCode > 0 AND %1 "
            "ORDER BY e.TeacherName, e.TeacherCode, a.rowid")
            .arg(combined::kCountsForTeacher));
    std::set<std::pair<int, int>> keys;
    for (const shell::ComboEntry& t : chosen)
        keys.insert({t.code, 0});
    return onlyChosen(all, keys, 6, -1);
}

// The format string gives the captions, with runs of spaces widening the subject and combined
// teacher columns. With withSample, six filled rows show how entries are written, followed by one
// empty row before the first teacher.
shell::WeekGrid entryFormatGrid(data::Database& db, bool withSample, int periodsPerWeek) {
    shell::WeekGrid g = shell::WeekGrid::listOfFormat(
        QStringLiteral("^Class     |^Division|<Subject") + QString(51, QLatin1Char(' ')) +
        QStringLiteral("|^No Of Periods |<Combined Subject |<Combined Class |<Combined Teacher") +
        QString(11, QLatin1Char(' ')) + QStringLiteral("|<Class Teacher"));
    g.addRow();
    if (withSample) {
        static const char* const sample[6][7] = {
            {"Teacher", "Name:", "Sample Teacher I", "", "", "", "Periods/Week : 32/40"},
            {"XII", "A", "Maths", "8", "XII B Biology", "", ""},
            {"XII", "B", "Physics", "8", "", "XII C", ""},
            {"XII", "A", "Games", "1", "", "", "Yoga Teacher"},
            {"X", "A", "Maths", "8", "", "", ""},
            {"X", "A", "Computer", "7", "", "", ""}};
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 7; ++c)
                g.setText(1 + r, c, QString::fromLatin1(sample[r][c]));
            g.addRow();
        }
        g.addRow();
    }
    for (const data::Row& t : db.select(QStringLiteral("SELECT TeacherName, NoOfPeriods FROM TeacherMaster "
                                                       "WHERE TeacherCode > 0 ORDER BY TeacherCode"))) {
        // Each teacher's heading goes into the last row so far; the seven rows added after it
        // leave six empty rows for entries by hand, and the next heading takes the seventh.
        const int r = g.rowCount() - 1;
        g.setText(r, 0, QStringLiteral("Teacher"));
        g.setText(r, 1, QStringLiteral("Name:"));
        g.setText(r, 2, t.toText(0));
        // A null NoOfPeriods leaves its side empty, as "Periods/Week : /40", rather than printing
        // 0.
        g.setText(r, 6,
                  QStringLiteral("Periods/Week : ") + (t.isNull(1) ? QString() : t.toText(1)) +
                      QLatin1Char('/') + QString::number(periodsPerWeek));
        for (int k = 0; k < 7; ++k)
            g.addRow();
    }
    return g;
}

}   // namespace reports
