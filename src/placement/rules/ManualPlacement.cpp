/*
 * Places and removes manual periods in VaviDizer for the manual periods screen, and words the
 * messages about them. teacherGridClick and classGridClick check the choice and the slot, ask the
 * user through Talk, then call removeGroup or placeGroupInstead. A period is handled together with
 * its group: groupOf collects the allotment rows combined with it, and placing or removing writes
 * or deletes one row per member at the same day and period. placeGroup repeats its tests inside
 * its own transaction before inserting. A refusal comes back in a PlaceResult, and the click tells
 * the user about it only after the transaction has closed.
 */
#include "placement/rules/ManualPlacement.h"

#include "data/Database.h"

namespace placement {

using combined::GroupRow;

namespace texts {
// Shared by the click's short-last-day test and by slotRefusal, so both give the same words.
QString lastDayOnly(int periodsOnLastDay) {
    return QStringLiteral("Last Working Day Has Only %1 Periods").arg(periodsOnLastDay);
}

// Tests run in this order: day, then period within the ordinary day, then period within that day's
// own count. With 8 periods a day and 5 on the last day, period 7 on the last day passes the
// second test and gets the last-day text from the third.
std::optional<QString> slotRefusal(const shell::Week& week, int dayCode, int period) {
    if (week.dayOf(dayCode) < 0)
        return QStringLiteral("Day Code %1 Is Not A Working Day Of The School").arg(dayCode);
    if (period < 1 || period > week.periodsPerDay)
        return QStringLiteral("Period %1 Is Not A Period Of The School Day").arg(period);
    if (period > week.periodsOnDay(dayCode))
        return lastDayOnly(week.periodsOnLastDay);
    return std::nullopt;
}

namespace {
// Each line of these messages ends in a carriage return; this line closes a notFree list or the
// already-allotted line.
const QString kCannotAllot = QStringLiteral("So You Cannot Allot This Period\r");

// One line per kind that is flagged, in the order subject, class, teacher.
QString flagLines(const Busy& busy, const char* subject, const char* cls, const char* teacher) {
    QString text;
    if (busy.subject)
        text += QLatin1String(subject) + QLatin1Char('\r');
    if (busy.cls)
        text += QLatin1String(cls) + QLatin1Char('\r');
    if (busy.teacher)
        text += QLatin1String(teacher) + QLatin1Char('\r');
    return text;
}

// className and divisionName are written as class/division; occupant is whatever text names the
// period already there.
QString alreadyAllotted(const QString& className, const QString& divisionName, const QString& occupant) {
    return QStringLiteral("Already Class %1/%2 Is Allotted With %3\r").arg(className, divisionName, occupant);
}
}   // namespace

QString notFree(const Busy& busy) {
    return flagLines(busy, "One Of The Combined Subjects Period Is Not Free",
                     "One Of The Combined Class Periods Is Not Free",
                     "One Of The Combined Teachers Is Not Free") +
           kCannotAllot;
}

QString modifyQuestion(const QString& className, const QString& divisionName, const QString& occupant,
                       const Busy& busy) {
    // The removal warning is added only when some flag is set; with none, the question is the
    // occupant line followed by the modify question.
    QString text = alreadyAllotted(className, divisionName, occupant) +
                   flagLines(busy, "It Also Has A Combined Subject Entry",
                             "It Also Has A Combined Class Entry", "It Also Has A Combined Teacher Entry");
    if (busy.any())
        text += QStringLiteral("Modifing This Will Remove All The Corresponding Entries\r");
    return text + QStringLiteral("Do You Want To Modify It ? ");
}

QString deleteQuestion(const Busy& busy) {
    QString text = flagLines(busy, "It Has A Combined Subject Entry", "It Has A Combined Class Entry",
                             "It Has A Combined Teacher Entry");
    if (busy.any())
        text += QStringLiteral("Deleting This Will Delete All The Corresponding Entries\r");
    return text + QStringLiteral("Do You Want To Delete It ? ");
}
}   // namespace texts

namespace {

// A placed period as the clicks find it at a slot.
struct PlacedAt {
    int classCode = 0;
    int division = 0;
    int subject = 0;
    int teacher = 0;
};

// `where` is spliced into the SQL text, and its values must be in `params` in the same order; only
// the earliest row by rowid is taken.
std::optional<PlacedAt> firstPlaced(data::Database& db, const QString& where, const data::Params& params) {
    const data::Rows rows = db.select(
        QStringLiteral("SELECT ClassCode, DivisionCode, SubjectCode, TeacherCode FROM VaviDizer WHERE %1 "
                       "ORDER BY rowid LIMIT 1")
            .arg(where),
        params);
    if (rows.empty())
        return std::nullopt;
    const data::Row& r = rows.front();
    return PlacedAt{r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)};
}

// The group of a placed period. A period whose allotment row is gone has no group to follow; it is then
// removed by itself rather than left in place after the user said Yes.
std::vector<GroupRow> groupOfPlaced(data::Database& db, const PlacedAt& p) {
    std::vector<GroupRow> members = groupOf(db, p.classCode, p.division, p.subject);
    // An empty group means the allotment row is gone; the lone member then holds only the placed
    // row's four codes.
    if (members.empty()) {
        GroupRow own;
        own.codes = {p.teacher, p.classCode, p.division, p.subject};
        members.push_back(own);
    }
    return members;
}

bool teacherBusy(data::Database& db, int teacher, int dayCode, int period) {
    return db.exists(
        QStringLiteral("SELECT 1 FROM VaviDizer WHERE TeacherCode=? AND DayCode=? AND PeriodCode=?"),
        {teacher, dayCode, period});
}

bool classDivisionBusy(data::Database& db, int classCode, int division, int dayCode, int period) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE ClassCode=? AND DivisionCode=? AND "
                                    "DayCode=? AND PeriodCode=?"),
                     {classCode, division, dayCode, period});
}

// The subject short name of the period the class-division has at the slot (its main row first).
QString occupantShortName(data::Database& db, int classCode, int division, int dayCode, int period) {
    // Rows without a CT mark sort first, so when the own row is there, a period added by a
    // combined teacher entry never names the occupant.
    return db
        .scalar(QStringLiteral("SELECT s.SubjectShortName FROM VaviDizer v JOIN SubjectMaster s "
                               "ON s.SubjectCode=v.SubjectCode WHERE v.ClassCode=? AND v.DivisionCode=? AND "
                               "v.DayCode=? AND v.PeriodCode=? ORDER BY COALESCE(v.CT,'')<>'', v.rowid"),
                {classCode, division, dayCode, period})
        .toString()
        .trimmed();
}

ClickResult redrawn() {
    ClickResult r;
    r.redraw = true;
    return r;
}

// Refusals show the information icon unless told otherwise; the notFree and already-allotted texts
// pass false.
PlaceResult refused(const QString& text, bool informationIcon = true) {
    PlaceResult r;
    r.refusal = {text, shell::NoBox::None,
                 informationIcon ? shell::RefusalIcon::Information : shell::RefusalIcon::None};
    return r;
}

}   // namespace

// All three group numbers come from the earliest allotment row of the class-division and subject;
// with no row, GroupNumbers is left as default-constructed.
GroupNumbers loadGroupNumbers(data::Database& db, int classCode, int division, int subject) {
    const data::Rows rows =
        db.select(QStringLiteral("SELECT CPGroupNo, CCGroupNo, CTGroupNo FROM WorkAllotmentEntry WHERE "
                                 "ClassCode=? AND DivisionCode=? AND SubjectCode=? ORDER BY rowid LIMIT 1"),
                  {classCode, division, subject});
    if (rows.empty())
        return {};
    return {rows.front().toInt(0), rows.front().toInt(1), rows.front().toInt(2)};
}

std::vector<GroupRow> groupOf(data::Database& db, int classCode, int division, int subject) {
    // The teacher is read from the earliest allotment row, and the group is whatever
    // combined::groupMembers gives for those four codes.
    const QVariant teacher =
        db.scalar(QStringLiteral("SELECT TeacherCode FROM WorkAllotmentEntry WHERE ClassCode=? AND "
                                 "DivisionCode=? AND SubjectCode=? ORDER BY rowid LIMIT 1"),
                  {classCode, division, subject});
    if (teacher.isNull())
        return {};
    std::vector<GroupRow> members;
    for (const GroupRow& row : combined::groupMembers(db, {teacher.toInt(), classCode, division, subject})) {
        // One period per allotment, even where a row and a system row name the same allotment.
        bool listed = false;
        // Duplicates are matched on all four codes, and the first one listed is kept together with
        // its flags.
        for (const GroupRow& m : members)
            listed = listed || m.codes == row.codes;
        if (!listed)
            members.push_back(row);
    }
    return members;
}

Busy busyAt(data::Database& db, const std::vector<GroupRow>& members, int dayCode, int period) {
    Busy busy;
    for (const GroupRow& m : members) {
        // Only a member whose class-division already has a period at the slot counts. That member
        // flags each kind of group it belongs to: one with ccGroupNo 3 and the other two numbers
        // at 0 sets only cls.
        if (!classDivisionBusy(db, m.codes.classCode, m.codes.division, dayCode, period))
            continue;
        busy.subject = busy.subject || m.cpGroupNo > 0;
        busy.cls = busy.cls || m.ccGroupNo > 0;
        busy.teacher = busy.teacher || m.ctGroupNo > 0;
    }
    return busy;
}

PlaceResult placeGroup(data::Database& db, const Chosen& chosen, int dayCode, int period) {
    // Every test below reads the database as this transaction holds it, so nothing else can change
    // it between the tests and the insert.
    data::Transaction txn(db);
    // The slot must be one of the school's week as stored now, whoever the caller is.
    if (const auto refusal = texts::slotRefusal(shell::storedWeek(db), dayCode, period))
        return refused(*refusal);
    // The tests again, on the database as this transaction holds it.
    const std::vector<GroupRow> members = groupOf(db, chosen.classCode, chosen.division, chosen.subject);
    const QVariant allotted =
        db.scalar(QStringLiteral("SELECT NoOfSectionPeriods FROM WorkAllotmentEntry WHERE TeacherCode=? AND "
                                 "ClassCode=? AND DivisionCode=? AND SubjectCode=? ORDER BY rowid LIMIT 1"),
                  {chosen.teacher, chosen.classCode, chosen.division, chosen.subject});
    // An empty group means the class-division's allotment row is gone; a null count means the
    // chosen teacher's own row is.
    if (members.empty() || allotted.isNull())
        return refused(texts::kAllotmentGone);
    const int occupied =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer WHERE TeacherCode=? AND ClassCode=? AND "
                                 "DivisionCode=? AND SubjectCode=?"),
                  {chosen.teacher, chosen.classCode, chosen.division, chosen.subject})
            .toInt();
    // With 5 allotted and 5 already placed this refuses; with 4 placed, the fifth goes in.
    if (allotted.toInt() < occupied + 1)
        return refused(texts::kOccupiedExceeds);
    // If the teacher of any member has a period at the slot, the placement is refused, whether or
    // not that teacher is the chosen one.
    for (const GroupRow& m : members)
        if (teacherBusy(db, m.codes.teacher, dayCode, period))
            return refused(texts::kTeacherNotFree);
    const Busy busy = busyAt(db, members, dayCode, period);
    if (busy.any())
        return refused(texts::notFree(busy), false);
    // An allotment of no group raises no flag: its own class-division is what the screen asked about.
    if (classDivisionBusy(db, chosen.classCode, chosen.division, dayCode, period))
        return refused(texts::alreadyAllotted(
                           chosen.className, chosen.divisionName,
                           occupantShortName(db, chosen.classCode, chosen.division, dayCode, period)) +
                           texts::kCannotAllot,
                       false);

    // One prepared statement is reset and rebound for each member. Manual is 'M', and CC or CT
    // marks a member that is a system row.
    data::Statement insert(
        db, QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                           "SubjectCode, TeacherCode, Manual, Spare, CC, CT) "
                           "VALUES (?, ?, ?, ?, ?, ?, 'M', '', ?, ?)"));
    PlaceResult r;
    for (const GroupRow& m : members) {
        insert.reset();
        insert.bindAll({m.codes.classCode, m.codes.division, dayCode, period, m.codes.subject,
                        m.codes.teacher, m.ccSystem ? QStringLiteral("CC") : QString(QLatin1String("")),
                        m.ctSystem ? QStringLiteral("CT") : QString(QLatin1String(""))});
        // The insert is stepped until next() reports no more, so it runs to completion.
        while (insert.next()) {
        }
        // rows counts the members inserted, one row each.
        ++r.rows;
    }
    txn.commit();
    r.placed = true;
    return r;
}

// Rows are deleted by all six codes, so only the members' own rows at the slot go and other
// periods sharing it stay. The count returned is the rows actually deleted, which can be fewer
// than the members.
int removeGroup(data::Database& db, const std::vector<GroupRow>& members, int dayCode, int period) {
    data::Transaction txn(db);
    int deleted = 0;
    for (const GroupRow& m : members)
        deleted += db.execute(
            QStringLiteral("DELETE FROM VaviDizer WHERE ClassCode=? AND DivisionCode=? AND "
                           "DayCode=? AND PeriodCode=? AND SubjectCode=? AND TeacherCode=?"),
            {m.codes.classCode, m.codes.division, dayCode, period, m.codes.subject, m.codes.teacher});
    txn.commit();
    return deleted;
}

PlaceResult placeGroupInstead(data::Database& db, const Chosen& chosen, const std::vector<GroupRow>& occupant,
                              int dayCode, int period) {
    data::Transaction txn(db);
    // The occupant is removed first so that placeGroup's class-division test finds the slot free;
    // an empty occupant removes nothing.
    removeGroup(db, occupant, dayCode, period);
    PlaceResult r = placeGroup(db, chosen, dayCode, period);
    // The user asked for one group in place of the other, never for the slot to be emptied.
    if (r.placed)
        txn.commit();
    return r;
}

namespace {

// Removes the group of the first period at the cell's slot that `who` (a condition with its values)
// finds, after the question. With no period there any more, the grids are only drawn again.
ClickResult removeShown(data::Database& db, const Cell& cell, const Talk& talk, const QString& who,
                        data::Params whoValues) {
    // The slot's two values come first to match the condition built below, followed by who's
    // values.
    data::Params params{cell.dayCode, cell.period};
    params.insert(params.end(), whoValues.begin(), whoValues.end());
    const auto placed = firstPlaced(db, QStringLiteral("DayCode=? AND PeriodCode=? AND ") + who, params);
    if (!placed)
        return redrawn();
    const std::vector<GroupRow> members = groupOfPlaced(db, *placed);
    // On No, nothing is removed and a default result comes back instead of redrawn().
    if (!talk.ask(texts::deleteQuestion(busyAt(db, members, cell.dayCode, cell.period))))
        return {};
    removeGroup(db, members, cell.dayCode, cell.period);
    return redrawn();
}

}   // namespace

ClickResult teacherGridClick(data::Database& db, const shell::Week& week, const Chosen& chosen,
                             const Cell& cell, const Talk& talk) {
    // The teacher grid does nothing until a class-division and a subject are chosen.
    if (chosen.classCode <= 0 || chosen.division <= 0 || chosen.subject <= 0)
        return {};
    // This is tested before slotRefusal, so a click past the short last day gets the last-day
    // text.
    if (week.hasShortLastDay() && cell.lastDay && cell.period > week.periodsOnLastDay) {
        talk.tell(texts::lastDayOnly(week.periodsOnLastDay), true);
        return {};
    }
    // A slot outside the week (a caller other than the grid) is refused before anything is asked.
    if (const auto refusal = texts::slotRefusal(week, cell.dayCode, cell.period)) {
        talk.tell(*refusal, true);
        return {};
    }

    // A cell showing the teacher's period is always a removal, never a placement.
    if (!cell.teacherText.isEmpty()) {
        return removeShown(db, cell, talk, QStringLiteral("TeacherCode=?"), {chosen.teacher});
    }

    // No allotment returns silently, while a full allotment is told.
    if (chosen.allotted == 0)
        return {};
    if (chosen.allotted < chosen.occupied + 1) {
        talk.tell(texts::kOccupiedExceeds, true);
        return {};
    }
    ClickResult result;
    std::vector<GroupRow> replaced;   // the group Yes takes out of the slot
    // Replacing the class-division's own period needs the user's Yes; without one in the cell,
    // replaced stays empty.
    if (!cell.classText.isEmpty()) {
        // The subject of the class-division's own period there, never one a combined teacher entry added.
        const auto occupant = firstPlaced(db,
                                          QStringLiteral("DayCode=? AND PeriodCode=? AND ClassCode=? AND "
                                                         "DivisionCode=? AND COALESCE(CT,'')=''"),
                                          {cell.dayCode, cell.period, chosen.classCode, chosen.division});
        const std::vector<GroupRow> members =
            occupant ? groupOfPlaced(db, *occupant) : std::vector<GroupRow>{};
        const Busy busy = busyAt(db, members, cell.dayCode, cell.period);
        if (!talk.ask(texts::modifyQuestion(chosen.className, chosen.divisionName, cell.classText, busy)))
            return {};
        replaced = members;
    }
    // The numbers are loaded before placement and returned whatever its outcome.
    result.chosenNumbers = loadGroupNumbers(db, chosen.classCode, chosen.division, chosen.subject);
    const PlaceResult placed = placeGroupInstead(db, chosen, replaced, cell.dayCode, cell.period);
    // Told only now, with the transaction closed.
    if (!placed.placed)
        talk.tell(placed.refusal.text, placed.refusal.icon == shell::RefusalIcon::Information);
    // Also after a refusal: the tests read the database afresh, which may differ from what the grids show.
    result.redraw = true;
    return result;
}

ClickResult classGridClick(data::Database& db, const Chosen& chosen, const Cell& cell, const Talk& talk) {
    if (chosen.classCode <= 0 || chosen.division <= 0)
        return {};
    // The class grid only removes; an empty cell sends the user to the teacher grid.
    if (cell.classText.isEmpty()) {
        talk.tell(texts::kClickInTeacherArea, true);
        return {};
    }
    return removeShown(db, cell, talk, QStringLiteral("ClassCode=? AND DivisionCode=?"),
                       {chosen.classCode, chosen.division});
}

std::optional<shell::Slot> clickedSlot(const shell::WeekGrid& grid, int row, int column) {
    const auto slot = grid.slotAt(row, column);
    // A slot whose day has no name is treated as no slot at all.
    if (!slot || grid.week().dayName(slot->day).isEmpty())
        return std::nullopt;
    return slot;
}

}   // namespace placement
