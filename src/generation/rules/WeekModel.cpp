/*
 * Keeps every VaviDizer row in one vector in table order, indexed by class-division lists and
 * teacher lists. Derived from those rows are busy bit masks per day, subject-day counts with their
 * first period, and allotment totals. take adds a row to every structure. A removal only marks
 * rows dead and then rebuilds the masks and subject days it touched from the rows still alive.
 * rollBack treats the row vector and the forgotten list as stacks and pops both back to a
 * checkpoint. Marker, Spare, CC and CT texts are interned as small indexes.
 */
#include "generation/rules/WeekModel.h"

#include <QSet>
#include <bit>

namespace generation {

namespace {

// Bits a..b (1-based periods, b capped at the model's last period); empty when a > b.
std::uint64_t periodRange(int a, int b) {
    // Example: periodRange(2, 4) takes upTo = (1 << 5) - 1 = 0b11111 and clears the bits below 2,
    // giving 0b11100. Bit 0 is never set because periods start at 1.
    a = std::max(a, 1);
    b = std::min(b, WeekModel::kMaxPeriods);
    if (a > b)
        return 0;
    // Shifting 1 by 64 would be undefined, so b = 63 takes the whole word instead.
    const std::uint64_t upTo = (b >= 63) ? ~std::uint64_t(0) : ((std::uint64_t(1) << (b + 1)) - 1);
    return upTo & ~((std::uint64_t(1) << a) - 1);
}

bool isTrackedSlot(int dayCode, int period) {
    // Rows outside days 0..7 or periods 1..kMaxPeriods still enter the lists and totals, but never
    // mark a slot busy, so isBusy reports such slots free.
    return dayCode >= 0 && dayCode <= 7 && period >= 1 && period <= WeekModel::kMaxPeriods;
}

// The list kept under the key, or none, without a copy.
const std::vector<int>& listOf(const QHash<quint64, std::vector<int>>& lists, quint64 key) {
    // A static empty vector lets a missing key return a reference that stays valid.
    static const std::vector<int> none;
    const auto it = lists.constFind(key);
    return it == lists.cend() ? none : *it;
}

}   // namespace

// Example: with 5 working days and a short last day, n = 5 sets onePerDay and n = 9 also sets
// twoPerDay. Without the short day, twoPerDay needs n = 10.
PerDayFlags PerDayFlags::forPeriods(int n, const Week& week) {
    PerDayFlags flags;
    flags.onePerDay = n >= week.workingDays;
    const int twice = week.hasShortLastDay() ? 2 * week.workingDays - 1 : 2 * week.workingDays;
    flags.twoPerDay = flags.onePerDay && n >= twice;
    return flags;
}

WeekModel WeekModel::load(data::Database& db, const Week& week, NoPeriods noPeriods,
                          QHash<int, int> freeTypes) {
    // Bit p of a day mask stands for period p, so a day longer than kMaxPeriods cannot be
    // represented.
    if (week.periodsPerDay > kMaxPeriods || week.periodsOnLastDay > kMaxPeriods ||
        week.morningPeriods > kMaxPeriods)
        throw data::DbError(0, QStringLiteral("The week has more periods a day than generation can place."));
    WeekModel model;
    model.m_week = week;
    model.m_noPeriods = std::move(noPeriods);
    model.m_freeTypes = std::move(freeTypes);
    // In rowid order, so that the first period of a subject on a day is the one the table lists first.
    data::Statement rows(db, QStringLiteral("SELECT rowid, ClassCode, DivisionCode, DayCode, PeriodCode, "
                                            "SubjectCode, TeacherCode, COALESCE(Manual, ''), Spare, CC, CT "
                                            "FROM VaviDizer ORDER BY rowid"));
    const auto text = [&rows, &model](int i) {
        const QByteArrayView bytes = rows.columnBytes(i);
        // A NULL column maps to kNull, while an empty text gets its own index, so the two stay
        // distinct.
        return bytes.isNull() ? kNull : model.textIndex(bytes);
    };
    // Column 0 is the rowid, kept so a later flush can delete the row; every row read starts
    // alive.
    while (rows.next())
        model.take({int(rows.columnInt(1)), int(rows.columnInt(2)), int(rows.columnInt(3)),
                    int(rows.columnInt(4)), int(rows.columnInt(5)), int(rows.columnInt(6)), rows.columnInt(0),
                    text(7), text(8), text(9), text(10), true});
    return model;
}

std::int16_t WeekModel::textIndex(QByteArrayView utf8) {
    // The scan is linear. Indexes must fit int16 with -1 reserved for kNull, hence the 0x7fff cap.
    for (size_t i = 0; i < m_texts.size(); ++i)
        if (m_texts[i] == utf8)
            return std::int16_t(i);
    if (m_texts.size() >= 0x7fff)
        throw data::DbError(0, QStringLiteral("The time table holds too many different markers."));
    m_texts.emplace_back(utf8.toByteArray());
    return std::int16_t(m_texts.size() - 1);
}

void WeekModel::take(const Stored& row) {
    const int index = int(m_rows.size());
    m_rows.push_back(row);
    // The new index is appended last to both lists; rollBack depends on this when it pops them.
    m_rowsOfClass[classKey(row.classCode, row.divisionCode)].push_back(index);
    m_rowsOfTeacher[quint64(quint32(row.teacherCode))].push_back(index);
    if (isTrackedSlot(row.dayCode, row.period)) {
        const std::uint64_t bit = std::uint64_t(1) << row.period;
        m_classBusy[classKey(row.classCode, row.divisionCode)][size_t(row.dayCode)] |= bit;
        m_teacherBusy[quint64(quint32(row.teacherCode))][size_t(row.dayCode)] |= bit;
    }
    SubjectDay& day =
        m_subjectDays[{row.classCode, row.divisionCode, row.subjectCode, row.teacherCode, row.dayCode}];
    // Only the first row taken on a subject's day sets firstPeriod. Rows are loaded in rowid
    // order, so this is the row the table lists first.
    if (day.count++ == 0)
        day.firstPeriod = row.period;
    // Day 0 stands for all days, in a hash separate from m_subjectDays, so it never clashes with a
    // real day 0.
    ++m_allotmentTotals[{row.classCode, row.divisionCode, row.subjectCode, row.teacherCode, 0}];
    ++m_rowCount;
}

void WeekModel::place(const PlacedRow& row, const QString& marker) {
    // Rowid 0 marks a row the table does not hold yet. Spare is stored as the empty text, which is
    // the form removeWhere accepts as asWritten.
    take({row.classCode, row.divisionCode, row.dayCode, row.periodCode, row.subjectCode, row.teacherCode, 0,
          textIndex(marker), textIndex(QByteArrayView("")), textIndex(row.cc), textIndex(row.ct), true});
}

int WeekModel::removeRows(int classCode, int divisionCode, const QString& marker,
                          std::vector<LeavingRow>* forgotten) {
    // The pick accepts everything, so every live row of the marker in the class-division is
    // forgotten.
    return removeWhere(
        classKey(classCode, divisionCode), marker, [](const Stored&) { return true; }, forgotten);
}

int WeekModel::removeRowsAt(int classCode, int divisionCode, int teacherCode, int subjectCode, int dayCode,
                            int period, const QString& marker, std::vector<LeavingRow>* forgotten) {
    return removeWhere(
        classKey(classCode, divisionCode), marker,
        [=](const Stored& r) {
            return r.teacherCode == teacherCode && r.subjectCode == subjectCode && r.dayCode == dayCode &&
                   r.period == period;
        },
        forgotten);
}

template <typename Pick>
int WeekModel::removeWhere(quint64 key, const QString& marker, Pick pick,
                           std::vector<LeavingRow>* forgotten) {
    const auto rowsOfClass = m_rowsOfClass.constFind(key);
    if (rowsOfClass == m_rowsOfClass.cend())
        return 0;
    // Interning may add a marker never seen before; no row then carries it, and nothing is
    // removed.
    const std::int16_t markerIndex = textIndex(marker);
    const std::int16_t empty = textIndex(QByteArrayView(""));
    const auto textOf = [this](std::int16_t i) {
        return i == kNull ? QString() : QString::fromUtf8(m_texts[size_t(i)]);
    };
    QSet<int> teachers;
    QSet<SubjectDayKey> days;
    int removed = 0;
    for (int index : *rowsOfClass) {
        Stored& r = m_rows[size_t(index)];
        // Dead rows are skipped, so removing the same rows twice never counts them twice.
        if (!r.alive || r.marker != markerIndex || !pick(r))
            continue;
        r.alive = false;
        // m_forgotten records the order of removals, which rollBack reverses.
        m_forgotten.push_back(index);
        ++removed;
        if (forgotten)
            forgotten->push_back({r.rowid,
                                  {r.classCode, r.divisionCode, r.dayCode, r.period, r.subjectCode,
                                   r.teacherCode, textOf(r.cc), textOf(r.ct)},
                                  r.spare == empty && r.cc != kNull && r.ct != kNull});
        --m_rowCount;
        // Totals are adjusted directly, but masks and subject days are not. Another live row may
        // share the slot or be the day's first, so recount rebuilds those.
        --m_allotmentTotals[{r.classCode, r.divisionCode, r.subjectCode, r.teacherCode, 0}];
        teachers.insert(r.teacherCode);
        days.insert({r.classCode, r.divisionCode, r.subjectCode, r.teacherCode, r.dayCode});
    }
    if (removed > 0)
        recount({key}, teachers, days);
    return removed;
}

void WeekModel::rollBack(const Checkpoint& point) {
    QSet<quint64> classKeys;
    QSet<int> teachers;
    QSet<SubjectDayKey> days;
    const auto touched = [&](const Stored& r) {
        classKeys.insert(classKey(r.classCode, r.divisionCode));
        teachers.insert(r.teacherCode);
        days.insert({r.classCode, r.divisionCode, r.subjectCode, r.teacherCode, r.dayCode});
    };
    // The rows forgotten since come back, unless they were placed since as well: those go altogether.
    while (m_forgotten.size() > point.forgotten) {
        const int index = m_forgotten.back();
        m_forgotten.pop_back();
        if (size_t(index) >= point.rows)
            continue;
        Stored& r = m_rows[size_t(index)];
        r.alive = true;
        ++m_rowCount;
        ++m_allotmentTotals[{r.classCode, r.divisionCode, r.subjectCode, r.teacherCode, 0}];
        touched(r);
    }
    // The rows placed since stand last in the model and in each of its lists.
    while (m_rows.size() > point.rows) {
        const Stored& r = m_rows.back();
        // A dead row was already taken off the count and totals when it was forgotten.
        if (r.alive) {
            --m_rowCount;
            --m_allotmentTotals[{r.classCode, r.divisionCode, r.subjectCode, r.teacherCode, 0}];
        }
        touched(r);
        // Rows are popped newest first, and take appended each row's index last to both lists, so
        // pop_back removes exactly that row's entry.
        m_rowsOfClass[classKey(r.classCode, r.divisionCode)].pop_back();
        m_rowsOfTeacher[quint64(quint32(r.teacherCode))].pop_back();
        m_rows.pop_back();
    }
    recount(classKeys, teachers, days);
}

void WeekModel::recount(const QSet<quint64>& classKeys, const QSet<int>& teachers,
                        const QSet<SubjectDayKey>& days) {
    // A slot may hold two rows (a combined group), and the first period of a subject's day may be one
    // that stays: all of it is worked out from the rows alive, in their order.
    const auto mark = [](DayMasks& masks, const Stored& r) {
        if (isTrackedSlot(r.dayCode, r.period))
            masks[size_t(r.dayCode)] |= std::uint64_t(1) << r.period;
    };
    // Example: live rows of a subject at periods 2 and then 5 on day 1. Once the row at period 2
    // is forgotten, the rebuild gives count 1 and firstPeriod 5.
    for (const SubjectDayKey& k : days)
        m_subjectDays.remove(k);
    for (quint64 key : classKeys) {
        // operator[] creates the entry when it is missing; the masks are cleared and rebuilt from
        // live rows only.
        DayMasks& classMasks = m_classBusy[key];
        classMasks = {};
        for (int index : listOf(m_rowsOfClass, key)) {
            const Stored& r = m_rows[size_t(index)];
            if (!r.alive)
                continue;
            mark(classMasks, r);
            const SubjectDayKey k{r.classCode, r.divisionCode, r.subjectCode, r.teacherCode, r.dayCode};
            if (days.contains(k)) {
                // Every key in days comes from a row of one of these class-divisions, so walking
                // their lists rebuilds every removed entry.
                SubjectDay& day = m_subjectDays[k];
                if (day.count++ == 0)
                    day.firstPeriod = r.period;
            }
        }
    }
    for (int teacher : teachers) {
        DayMasks& teacherMasks = m_teacherBusy[quint64(quint32(teacher))];
        teacherMasks = {};
        // A teacher's rows are walked across all classes, since a busy slot may come from any of
        // them.
        for (int index : listOf(m_rowsOfTeacher, quint64(quint32(teacher))))
            if (m_rows[size_t(index)].alive)
                mark(teacherMasks, m_rows[size_t(index)]);
    }
}

int WeekModel::placedCount(int classCode, int divisionCode) const {
    int placed = 0;
    for (int index : listOf(m_rowsOfClass, classKey(classCode, divisionCode)))
        placed += m_rows[size_t(index)].alive;
    return placed;
}

int WeekModel::placedOf(int classCode, int divisionCode, int teacherCode, int subjectCode) const {
    // value gives 0 for an allotment never placed.
    return m_allotmentTotals.value({classCode, divisionCode, subjectCode, teacherCode, 0});
}

int WeekModel::placedOf(int classCode, int divisionCode, int teacherCode, int subjectCode, int period) const {
    int placed = 0;
    // Unlike the totals, this form scans the class-division's whole list on each call.
    for (int index : listOf(m_rowsOfClass, classKey(classCode, divisionCode))) {
        const Stored& r = m_rows[size_t(index)];
        placed +=
            r.alive && r.teacherCode == teacherCode && r.subjectCode == subjectCode && r.period == period;
    }
    return placed;
}

bool WeekModel::isBusy(const QHash<quint64, DayMasks>& masks, quint64 key, int dayCode, int period) {
    if (!isTrackedSlot(dayCode, period))
        return false;
    const auto it = masks.constFind(key);
    // The mask is shifted right by the period and its low bit tested.
    return it != masks.cend() && ((*it)[size_t(dayCode)] >> period & 1);
}

bool WeekModel::isClassSlotFree(int classCode, int divisionCode, int dayCode, int period) const {
    return !isBusy(m_classBusy, classKey(classCode, divisionCode), dayCode, period);
}

bool WeekModel::isTeacherSlotFree(int teacherCode, int dayCode, int period) const {
    return !isBusy(m_teacherBusy, quint64(quint32(teacherCode)), dayCode, period);
}

int WeekModel::countSubjectPeriodsOnDay(int classCode, int divisionCode, int subjectCode, int teacherCode,
                                        int dayCode) const {
    // A missing key yields a default SubjectDay, so count 0 and firstPeriod 0.
    return m_subjectDays.value({classCode, divisionCode, subjectCode, teacherCode, dayCode}).count;
}

int WeekModel::firstSubjectPeriodOnDay(int classCode, int divisionCode, int subjectCode, int teacherCode,
                                       int dayCode) const {
    return m_subjectDays.value({classCode, divisionCode, subjectCode, teacherCode, dayCode}).firstPeriod;
}

bool WeekModel::isTeacherFreeEnough(int teacherCode, int dayCode, int periodsOfDay, int period) const {
    const auto type = m_freeTypes.constFind(teacherCode);
    // A teacher without a FreeType is never free enough.
    if (type == m_freeTypes.cend())
        return false;
    // By default the whole day is counted, and at least 2 periods must stay free. Type 1 keeps
    // this, type 2 narrows the range to the candidate's session, type 3 needs only 1 free, and any
    // other type is refused.
    int first = 1, last = periodsOfDay, least = 2;
    switch (*type) {
    case 1:
        break;
    case 2:
        // The candidate's session only; a morning range keeps its full length even on a shorter day.
        if (m_week.isMorning(period))
            last = m_week.morningPeriods;
        else
            first = m_week.morningPeriods + 1;
        break;
    case 3:
        least = 1;
        break;
    default:
        return false;
    }
    // An afternoon candidate on a day no longer than the morning leaves an empty range, which is
    // refused.
    if (first > last)
        return false;
    std::uint64_t busy = 0;
    if (dayCode >= 0 && dayCode <= 7) {
        const auto it = m_teacherBusy.constFind(quint64(quint32(teacherCode)));
        if (it != m_teacherBusy.cend())
            busy = (*it)[size_t(dayCode)];
    }
    // Example: type 1 on an 8-period day with periods 1, 2, 3, 5, 7 and 8 busy gives 8 - 6 = 2
    // free, which is allowed. A day code outside 0..7 counts nothing as busy.
    const int free = (last - first + 1) - std::popcount(busy & periodRange(first, last));
    return free >= least;
}

bool WeekModel::isTeacherSettingFree(int period, int teacherCode) const {
    return m_noPeriods.teacherPeriods.contains({teacherCode, period});
}

bool WeekModel::isSubjectSettingFree(int period, int subjectCode) const {
    return m_noPeriods.subjectPeriods.contains({subjectCode, period});
}

bool WeekModel::perDayRuleAllows(int classCode, int divisionCode, int subjectCode, int teacherCode,
                                 int dayCode, int period, PerDayFlags flags) const {
    const SubjectDay day = m_subjectDays.value({classCode, divisionCode, subjectCode, teacherCode, dayCode});
    if (day.count == 0)
        return true;
    // With one period already on the day, a second is allowed only for a one- or two-a-day entry,
    // and only in the other session.
    if (day.count == 1)
        return (flags.onePerDay || flags.twoPerDay) && !m_week.sameSession(day.firstPeriod, period);
    // With two or more already on the day, only twoPerDay allows another, and no session test is
    // made.
    return flags.twoPerDay;
}

bool WeekModel::strictPerDayRuleAllows(int classCode, int divisionCode, int subjectCode, int teacherCode,
                                       int dayCode) const {
    // The strict rule allows the day only while no period of this subject with this teacher is on
    // it.
    return countSubjectPeriodsOnDay(classCode, divisionCode, subjectCode, teacherCode, dayCode) == 0;
}

}   // namespace generation
