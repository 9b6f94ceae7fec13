/*
 * Checks and saves the school setup: the school's heading, its week (working days, periods per
 * day, periods on the last day, periods in the morning session, first day) and each period's
 * duration. The BoxRule functions judge one box as it is typed or left and hand back a message, a
 * text for the box and whether the focus stays. saveSchool first runs the checks that need only
 * the entry, sizing the period list to the periods per day. It then opens a transaction and checks
 * what VaviDizer, TeacherMaster and SubstituteAllotment hold. Only after that does it rewrite
 * SchoolSetup, renumber DayMaster and write PeriodDuration.
 */
#include "structure/rules/SchoolSetupRules.h"

#include "data/Database.h"
#include "shell/rules/SchoolWeek.h"

#include <tuple>

namespace structure {

namespace {

// The refusal texts keep their \r\n breaks, so a message box shows them on several lines.
const QString kMoreDays =
    QStringLiteral("Vavidizer Entry Exists For More Days Than The Entered 'No. Of Working Days'\r\n"
                   "So You Cannot Reduce 'No. Of Working Days'");
const QString kMorePeriods =
    QStringLiteral("Vavidizer Entry Exists For More Periods Than The Entered 'Periods Per Day'\r\n"
                   "So You Cannot Reduce 'Periods Per Day'");
const QString kMoreLastDayPeriods = QStringLiteral(
    "Vavidizer Entry Exists For More Periods Than The Entered 'Periods On Last Working Day'\r\n"
    "So You Cannot Reduce 'Periods On Last Working Day'");
const QString kDaysAboveSeven = QStringLiteral("'No. Of Working Days' Should Not Be Greater Than 7");
const QString kLastDayAbovePeriods =
    QStringLiteral("'Periods On Last Working Day' Should Not Be Greater Than 'Periods Per Day'");
const QString kMorningAbovePeriods =
    QStringLiteral("'Periods In Morning Session' Should Not Be Greater Than 'Periods Per Day'");
const QString kMorningFixed =
    QStringLiteral("After Performing Auto-Generation, You Cannot Modify 'Periods In Morning Session'");
const QString kDayTooLong = QStringLiteral("Total Duration Of Minutes Should Not Exceed 1440");
const QString kPeriodsAboveLimit = QStringLiteral("'Periods Per Day' Should Not Be Greater Than 99");
const QString kPeriodTooLong = QStringLiteral("'Duration In Minutes' Should Not Be Greater Than 999");
const QString kTeacherPeriods =
    QStringLiteral("''No.Of Working Periods' In Teacher Master Is Greater Than 'Periods Per Week'\r\n"
                   "This Is Due To The Changes You Make In This Screen\r\n"
                   "Without Reducing 'No.Of Working Periods' In Teacher Master, You Cannot Save These "
                   "Modifications");
// This is a question, not a plain refusal: saveSchool returns it with
// Outcome::AskDeleteSubstitutes, and only a second call with substitutesConfirmed set deletes the
// entries and saves.
const QString kSubstitutes = QStringLiteral(
    "'Substitue Allotement' Entry Exists For The Reduced 'Periods Per Day'\r\n"
    "Without Deleting Those 'Substitute Allotment' Entries You Cannot Save The Modifications\r\n"
    "Do You Want To Delete 'Substitute Allotment' Entries And Save The Changes ?");

int scalarInt(data::Database& db, const QString& sql, const data::Params& params = {}) {
    return db.scalar(sql, params).toInt();   // a max over no row is null, read as 0
}

// The rules below pass either the stored or placed number as text, or an empty QString, and set
// keepFocus only in the two before-leaving checks and in workingDaysLeft.
BoxRule rule(const QString& message, std::optional<QString> text, bool keepFocus = false) {
    return {message, std::move(text), keepFocus};
}

// A result built here keeps its default outcome, so it never reads as Saved; text stays empty
// unless a caller gives one.
SchoolSaveResult refused(const QString& message, SchoolField focus, std::optional<QString> text = {}) {
    SchoolSaveResult r;
    r.message = message;
    r.focus = focus;
    r.text = std::move(text);
    return r;
}

// Whether the save changes the week as stored (the first working day by its original day code).
bool weekChanged(data::Database& db, const SchoolEntry& e) {
    // A database with no stored week counts as changed. Otherwise the first day is compared
    // through the day DayMaster now numbers 1.
    const std::optional<shell::Week> w = shell::readSchoolWeek(db);
    if (!w || w->workingDays != e.workingDays || w->periodsPerDay != e.periodsPerDay ||
        w->periodsOnLastDay != e.periodsOnLastDay)
        return true;
    return scalarInt(db, QStringLiteral("SELECT min(OriginalDayCode) FROM DayMaster WHERE DayCode = 1")) !=
           e.firstOriginalDayCode;
}

// highestInUse is the highest period VaviDizer uses, and saveSchool has already refused any
// periods per day below it, so rows covers every code in use. Example: in use up to 5 with 7 rows,
// codes 6 and above are deleted, 1 to 5 are updated and 6 and 7 are inserted. Code 0 is never
// touched.
void writePeriods(data::Database& db, const PeriodRows& rows, int highestInUse) {
    // Periods the time table refers to keep their rows and are updated; the others are written anew.
    db.execute(QStringLiteral("DELETE FROM PeriodDuration WHERE PeriodCode > ? AND PeriodCode <> 0"),
               {highestInUse});
    for (size_t i = 0; i < rows.size(); ++i) {
        const int code = int(i) + 1;
        // A blank name falls back to the period's number, e.g. code 4 becomes "P4".
        const QString name = rows[i].name.trimmed().isEmpty() ? periodName(code) : rows[i].name.trimmed();
        const int changed =
            code > highestInUse
                ? 0
                : db.execute(QStringLiteral("UPDATE PeriodDuration SET PeriodName = ?, Minutes = ? "
                                            "WHERE PeriodCode = ?"),
                             {name, rows[i].minutes, code});
        // Reached for every code above highestInUse, and also for a code in use whose row the
        // update did not find.
        if (changed == 0)
            db.execute(QStringLiteral("INSERT INTO PeriodDuration (PeriodCode, PeriodName, Minutes) "
                                      "VALUES (?, ?, ?)"),
                       {code, name, rows[i].minutes});
    }
}

}   // namespace

// For example, number 3 gives "P3".
QString periodName(int number) { return QStringLiteral("P") + QString::number(number); }

// The minutes start at 0, so saveSchool refuses the row until a duration is entered.
PeriodRow namedPeriod(int number) { return {number, periodName(number), 0}; }

// When the number grows from 0, any old rows are dropped and the list is built afresh as P1
// upward. Otherwise rows are appended after the last one: 4 rows, old 4, new 6 appends P5 and P6.
// A smaller or equal number cuts the list's tail, and a negative one empties it.
PeriodRows sizePeriods(PeriodRows rows, int periodsPerDay, int oldPeriodsPerDay) {
    if (periodsPerDay > oldPeriodsPerDay) {
        if (oldPeriodsPerDay == 0)
            rows.clear();
        for (int i = int(rows.size()) + 1; i <= periodsPerDay; ++i)
            rows.push_back(namedPeriod(i));
    } else {
        rows.resize(size_t(std::max(periodsPerDay, 0)));
    }
    return rows;
}

// From the first row that has both number 0 and a blank name, that row and every row after it are
// renumbered and renamed by position. Example: P1, (0, ""), X becomes P1, P2, P3.
PeriodRows numberBlankPeriods(PeriodRows rows) {
    bool renumber = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        renumber = renumber || (rows[i].number == 0 && rows[i].name.trimmed().isEmpty());
        if (renumber) {
            rows[i].number = int(i) + 1;
            rows[i].name = periodName(int(i) + 1);
        }
    }
    return rows;
}

int totalMinutes(const PeriodRows& rows) {
    int total = 0;
    for (const PeriodRow& r : rows)
        total += r.minutes;
    return total;
}

// The list is in OriginalDayCode order, not in the school's DayCode order.
std::vector<Day> days(data::Database& db) {
    std::vector<Day> list;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT OriginalDayCode, DayName FROM DayMaster ORDER BY OriginalDayCode")))
        list.push_back({r.toInt(0), r.toText(1)});
    return list;
}

// The inner join means a school whose city, state or day row is missing reads as no school. Only
// the first row is used, and the periods exclude code 0.
std::optional<StoredSchool> loadSchool(data::Database& db) {
    const data::Rows rows = db.select(QStringLiteral(
        "SELECT a.SchoolName, a.Address1, a.Address2, d.StateCode, d.StateName, b.CityCode, b.CityName, "
        "a.Pincode, a.NoOfWorkingDays, a.PeriodsPerDay, a.PeriodsOnLastWorkingDay, "
        "a.PeriodsInMorningSession, c.OriginalDayCode, c.DayName "
        "FROM SchoolSetup a, CityMaster b, DayMaster c, StateMaster d "
        "WHERE a.CityCode = b.CityCode AND a.DayCode = c.DayCode AND b.StateCode = d.StateCode"));
    if (rows.empty())
        return std::nullopt;
    const data::Row& r = rows.front();
    StoredSchool s;
    SchoolEntry& e = s.entry;
    e.schoolName = r.toText(0);
    e.address1 = r.toText(1);
    e.address2 = r.toText(2);
    e.stateCode = r.toInt(3);
    s.stateName = r.toText(4);
    e.cityCode = r.toInt(5);
    s.cityName = r.toText(6);
    e.pincode = r.toText(7);
    e.workingDays = r.toInt(8);
    e.periodsPerDay = r.toInt(9);
    e.periodsOnLastDay = r.toInt(10);
    e.periodsInMorning = r.toInt(11);
    e.firstOriginalDayCode = r.toInt(12);
    s.firstDayName = r.toText(13);
    for (const data::Row& p :
         db.select(QStringLiteral("SELECT PeriodCode, PeriodName, Minutes FROM PeriodDuration "
                                  "WHERE PeriodCode > 0 ORDER BY PeriodCode")))
        e.periods.push_back({p.toInt(0), p.toText(1), p.toInt(2)});
    return s;
}

bool schoolExists(data::Database& db) { return db.exists(QStringLiteral("SELECT 1 FROM SchoolSetup")); }

bool anyPeriodPlaced(data::Database& db) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE DayCode > 0"));
}

// This treats any VaviDizer row whose Manual is '1' or '2' as placed by generation.
bool autoGenerationDone(data::Database& db) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE Manual IN ('1', '2')"));
}

int highestPlacedDay(data::Database& db) {
    return scalarInt(db, QStringLiteral("SELECT max(DayCode) FROM VaviDizer"));
}

int highestPlacedPeriod(data::Database& db) {
    return scalarInt(db, QStringLiteral("SELECT max(PeriodCode) FROM VaviDizer"));
}

int highestPlacedPeriodOnDay(data::Database& db, int dayCode) {
    return scalarInt(db, QStringLiteral("SELECT max(PeriodCode) FROM VaviDizer WHERE DayCode = ?"),
                     {dayCode});
}

// A period counts as in use when either VaviDizer or TeacherMaster names a period code above the
// number.
bool periodsInUseBeyond(data::Database& db, int periodsPerDay) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE PeriodCode > ?"), {periodsPerDay}) ||
           db.exists(QStringLiteral("SELECT 1 FROM TeacherMaster WHERE PeriodCode > ?"), {periodsPerDay});
}

int highestTeacherPeriods(data::Database& db) {
    return scalarInt(db, QStringLiteral("SELECT max(NoOfPeriods) FROM TeacherMaster WHERE TeacherCode > 0"));
}

int highestSubstitutePeriod(data::Database& db) {
    return scalarInt(db, QStringLiteral("SELECT max(PeriodCode) FROM SubstituteAllotment"));
}

// More than 7 days is refused with an empty text for the box.
BoxRule workingDaysTyped(int workingDays) {
    return workingDays > 7 ? rule(kDaysAboveSeven, QString()) : BoxRule{};
}

// The returned text is the stored morning count; a zero entry, or one equal to the stored count,
// always passes.
BoxRule morningTyped(data::Database& db, int periodsInMorning, int storedPeriodsInMorning) {
    // Once a generation phase has placed periods, the halves of the day they were placed by stay.
    if (periodsInMorning > 0 && periodsInMorning != storedPeriodsInMorning && autoGenerationDone(db))
        return rule(kMorningFixed, QString::number(storedPeriodsInMorning));
    return {};
}

// The refusal keeps the focus in the box. A zero periods per day refuses any positive last-day
// number.
BoxRule lastDayBeforeLeaving(int periodsOnLastDay, int periodsPerDay) {
    return periodsOnLastDay > 0 && periodsOnLastDay > periodsPerDay
               ? rule(kLastDayAbovePeriods, QString(), true)
               : BoxRule{};
}

BoxRule morningBeforeLeaving(int periodsInMorning, int periodsPerDay) {
    return periodsInMorning > 0 && periodsInMorning > periodsPerDay
               ? rule(kMorningAbovePeriods, QString(), true)
               : BoxRule{};
}

// Only a changed number is checked. Example: stored 6, typed 5, and VaviDizer places something on
// day 6, so the refusal carries "6".
BoxRule workingDaysLeft(data::Database& db, int workingDays, int storedWorkingDays) {
    if (workingDays > 0 && workingDays != storedWorkingDays && highestPlacedDay(db) > workingDays)
        return rule(kMoreDays, QString::number(storedWorkingDays), true);
    return {};
}

// The refusal carries the old periods per day, and it does not keep the focus.
BoxRule periodsPerDayLeft(data::Database& db, int periodsPerDay, int oldPeriodsPerDay) {
    if (periodsPerDay > 0 && periodsPerDay != oldPeriodsPerDay && periodsInUseBeyond(db, periodsPerDay))
        return rule(kMorePeriods, QString::number(oldPeriodsPerDay));
    return {};
}

// Day workingDays is the last working day. Example: 5 days, day 5 placed up to period 6, typed 4,
// so the refusal carries "6".
BoxRule lastDayLeft(data::Database& db, int periodsOnLastDay, int workingDays) {
    if (periodsOnLastDay <= 0)
        return {};
    const int placed = highestPlacedPeriodOnDay(db, workingDays);
    return periodsOnLastDay < placed ? rule(kMoreLastDayPeriods, QString::number(placed)) : BoxRule{};
}

BoxRule minutesTotal(const PeriodRows& rows) {
    return totalMinutes(rows) > kMinutesPerDay ? rule(kDayTooLong, QString()) : BoxRule{};
}

// DayCodes are handed out from the chosen first day, wrapping past 7. Example: first day 3 gives
// original days 3,4,5,6,7,1,2 the codes 1 to 7.
void generateDayCodes(data::Database& db, int firstOriginalDayCode) {
    int original = firstOriginalDayCode;
    for (int day = 1; day <= 7; ++day, ++original) {
        if (original > 7)
            original = 1;
        db.execute(QStringLiteral("UPDATE DayMaster SET DayCode = ? WHERE OriginalDayCode = ?"),
                   {day, original});
    }
}

// Returning before commit leaves the open transaction to roll back as it goes out of scope, so a
// refusal writes nothing.
SchoolSaveResult saveSchool(data::Database& db, const SchoolEntry& e, const SchoolSaveContext& context) {
    using F = SchoolField;
    const int days = e.workingDays, perDay = e.periodsPerDay, lastDay = e.periodsOnLastDay;
    const int morning = e.periodsInMorning;
    if (e.schoolName.trimmed().isEmpty())
        return refused(QStringLiteral("Enter School Name"), F::SchoolName);
    if (e.address1.trimmed().isEmpty())
        return refused(QStringLiteral("Enter Address"), F::Address1);
    if (e.stateCode <= 0)
        return refused(QStringLiteral("Select State"), F::State);
    if (e.cityCode <= 0)
        return refused(QStringLiteral("Select City"), F::City);
    if (e.pincode.trimmed().isEmpty())
        return refused(QStringLiteral("Enter Pincode"), F::Pincode);
    if (days < 1)
        return refused(QStringLiteral("Enter 'No. Of Working Days'"), F::WorkingDays);
    if (perDay < 1)
        return refused(QStringLiteral("Enter 'Periods Per Day'"), F::PeriodsPerDay);
    // The boxes take no more than the columns hold and two digits of periods; a caller other than the
    // screen is held to that too, before the period list is sized after the number.
    for (const auto& [text, limit, label, field] :
         {std::tuple{&e.schoolName, 100, "School Name", F::SchoolName},
          std::tuple{&e.address1, 100, "Address1", F::Address1},
          std::tuple{&e.address2, 100, "Address2", F::Address2},
          std::tuple{&e.pincode, 15, "PinCode", F::Pincode}})
        if ((field == F::Pincode ? *text : text->trimmed()).size() > limit)   // the pincode is kept as typed
            return refused(
                QStringLiteral("'%1' Should Not Exceed %2 Characters").arg(QLatin1String(label)).arg(limit),
                field);
    // This is checked before the sizing, so sizePeriods never builds a list longer than the limit.
    if (perDay > kMaxPeriodsPerDay)
        return refused(kPeriodsAboveLimit, F::PeriodsPerDay, QString());

    // The list is resized only when its length differs from the periods per day. Every result from
    // here on carries the resized list, so the screen shows the rows the checks ran on.
    std::optional<PeriodRows> sized;
    if (int(e.periods.size()) != perDay)
        sized = sizePeriods(e.periods, perDay, context.oldPeriodsPerDay);
    const PeriodRows& periods = sized ? *sized : e.periods;
    auto withPeriods = [&sized](SchoolSaveResult r) {
        r.periods = sized;
        return r;
    };
    int running = 0;
    // The first bad period stops the save, and editPeriod names it from 1. Example: durations of
    // 40 each add 40 to running per row until a total above the day's limit refuses that row.
    for (size_t i = 0; i < periods.size(); ++i) {
        running += periods[i].minutes;
        SchoolSaveResult r;
        if (periods[i].minutes <= 0)
            r = refused(QStringLiteral("Enter Period Duration Details"), F::None);
        else if (periods[i].minutes > kMaxPeriodMinutes)   // the editor takes three digits
            r = refused(kPeriodTooLong, F::None);
        else if (running >
                 kMinutesPerDay)   // only a changed database gets here: the editor keeps the day short
            r = refused(kDayTooLong, F::None);
        else
            continue;
        r.editPeriod = int(i) + 1;
        return withPeriods(r);
    }
    if (lastDay < 1)
        return withPeriods(refused(QStringLiteral("Enter 'Periods On Last Working Day'"), F::LastDay));
    if (morning < 1)
        return withPeriods(refused(QStringLiteral("Enter 'Periods In Morning Session'"), F::Morning));
    if (e.firstOriginalDayCode < 1 || e.firstOriginalDayCode > 7)
        return withPeriods(refused(QStringLiteral("Select 'First Day Of The Week'"), F::FirstDay));
    if (days > 7)
        return withPeriods(refused(kDaysAboveSeven, F::WorkingDays, QString()));
    if (lastDay > perDay)
        return withPeriods(refused(kLastDayAbovePeriods, F::LastDay, QString()));
    if (morning > perDay)
        return withPeriods(refused(kMorningAbovePeriods, F::Morning, QString()));
    // With one working day, that day is also the last day, so both counts must match.
    if (days == 1 && lastDay != perDay)
        return withPeriods(refused(
            QStringLiteral("'Periods On Last Working Day' Should Be Same As 'Periods Per Day'"), F::LastDay));

    // From here the checks read what other screens wrote; they run under the write lock of the save.
    data::Transaction transaction(db);
    // Unlike workingDaysLeft, this applies even to an unchanged number, and the text is the larger
    // of the stored and the placed days.
    const int placedDay = highestPlacedDay(db);
    if (placedDay > days)
        return withPeriods(refused(kMoreDays, F::WorkingDays,
                                   QString::number(std::max(context.storedWorkingDays, placedDay))));
    // periodDetails is set only on this refusal; the one just below, for periods placed beyond the
    // number, leaves it unset.
    if (perDay != context.oldPeriodsPerDay && periodsInUseBeyond(db, perDay)) {
        SchoolSaveResult r =
            refused(kMorePeriods, F::PeriodsPerDay, QString::number(context.oldPeriodsPerDay));
        r.periodDetails = true;
        return withPeriods(r);
    }
    // This same number later tells writePeriods which period rows to keep and update.
    const int highestInUse = highestPlacedPeriod(db);
    if (highestInUse > perDay)
        return withPeriods(refused(kMorePeriods, F::PeriodsPerDay, QString::number(highestInUse)));
    const int placedOnLastDay = highestPlacedPeriodOnDay(db, days);
    if (lastDay < placedOnLastDay)
        return withPeriods(refused(kMoreLastDayPeriods, F::LastDay, QString::number(placedOnLastDay)));
    // The teachers' highest number of periods is held against the periods per week of the entered
    // week.
    if (highestTeacherPeriods(db) > (shell::Week{days, perDay, lastDay}.periodsPerWeek()))
        return withPeriods(refused(kTeacherPeriods, F::PeriodsPerDay));
    const int substitutePeriod = highestSubstitutePeriod(db);
    // Without confirmation the save stops here; once confirmed, the entries are deleted by the
    // condition below.
    if (substitutePeriod > perDay && !context.substitutesConfirmed) {
        SchoolSaveResult r = refused(kSubstitutes, F::PeriodsPerDay, QString::number(substitutePeriod));
        r.outcome = SchoolSaveResult::Outcome::AskDeleteSubstitutes;
        return withPeriods(r);
    }

    // Substitutions name days and periods of the week they were made in; only a new week voids them.
    if (weekChanged(db, e) || substitutePeriod > perDay)
        db.execute(QStringLiteral("DELETE FROM SubstituteAllotment"));
    // SchoolSetup is emptied and given its one row again. The literal DayCode 1 in the insert
    // names the first day, because generateDayCodes has just given the chosen day code 1.
    db.execute(QStringLiteral("DELETE FROM SchoolSetup"));
    generateDayCodes(db, e.firstOriginalDayCode);
    db.execute(QStringLiteral("INSERT INTO SchoolSetup (SchoolName, Address1, Address2, CityCode, Pincode, "
                              "NoOfWorkingDays, PeriodsPerDay, PeriodsOnLastWorkingDay, "
                              "PeriodsInMorningSession, DayCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
               {e.schoolName.trimmed(), e.address1.trimmed(), e.address2.trimmed(), e.cityCode, e.pincode,
                days, perDay, lastDay, morning});
    writePeriods(db, periods, highestInUse);
    transaction.commit();

    // periods is set only when the list was resized, so the screen can take the list that was
    // saved.
    SchoolSaveResult r;
    r.outcome = SchoolSaveResult::Outcome::Saved;
    r.message = context.editing ? QStringLiteral("Record Updated") : QStringLiteral("Record Saved");
    r.periods = sized;
    return r;
}

}   // namespace structure
