#pragma once
// The week as the placement of a generation run sees it: every period already placed (by hand or by
// either phase), read once from VaviDizer when the run starts and kept up to date with every row the
// run places. The slot rules are answered from it in constant time instead of with a query per test;
// nothing else writes VaviDizer while a run lasts, so its answers are the ones the table would give.
//
// The phase I settings ("No" periods of teachers and subjects) and the teachers' free-period types are
// read by their own services and handed in as plain values.

#include "data/Database.h"
#include "shell/rules/SchoolWeek.h"

#include <QHash>
#include <QSet>
#include <array>
#include <cstdint>
#include <vector>

namespace generation {

using shell::Week;

// The "No" periods of the phase I settings: (teacher, period) and (subject, period) pairs, by code.
// A pair is in the set when the settings keep that period free.
struct NoPeriods {
    QSet<QPair<int, int>> teacherPeriods;
    QSet<QPair<int, int>> subjectPeriods;
};

// How many periods of one allotment a day may take, from the periods still to place (n) and the week.
struct PerDayFlags {
    bool onePerDay = false;
    bool twoPerDay = false;
    static PerDayFlags forPeriods(int n, const Week& week);
};

// One placed period, as VaviDizer stores it (Manual aside).
struct PlacedRow {
    int classCode = 0;
    int divisionCode = 0;
    int dayCode = 0;
    int periodCode = 0;
    int subjectCode = 0;
    int teacherCode = 0;
    QString cc;   // the allotment's combined-class marker ("" or "Y")
    QString ct;   // the allotment's combined-teacher marker
};

// A row the model forgot: where the table holds it (its rowid; 0 for a row the run placed and has not
// written yet) and its values. asWritten: Spare, CC and CT hold texts (not NULL) and Spare is empty, as
// the generation writes them, so that an equal row the run places may stand for it unchanged.
struct LeavingRow {
    qint64 rowid = 0;
    PlacedRow row;
    bool asWritten = true;
};

class WeekModel {
public:
    // Periods beyond this cannot be kept in the model's day masks; the school set-up allows far fewer.
    static constexpr int kMaxPeriods = 63;

    // Reads every VaviDizer row. freeTypes: each teacher's FreeType (the first row of his, as the
    // settings store it); a teacher missing from it is never free enough. Throws data::DbError on a
    // failed read or a week with more than kMaxPeriods periods a day.
    static WeekModel load(data::Database& db, const Week& week, NoPeriods noPeriods,
                          QHash<int, int> freeTypes);

    const Week& week() const { return m_week; }

    // No period of any marker at this slot.
    bool isClassSlotFree(int classCode, int divisionCode, int dayCode, int period) const;
    bool isTeacherSlotFree(int teacherCode, int dayCode, int period) const;

    // Periods of the subject with the teacher in the class-division on that day, and the PeriodCode of
    // the first of them as placed (0 when there is none).
    int countSubjectPeriodsOnDay(int classCode, int divisionCode, int subjectCode, int teacherCode,
                                 int dayCode) const;
    int firstSubjectPeriodOnDay(int classCode, int divisionCode, int subjectCode, int teacherCode,
                                int dayCode) const;

    // The free-period type rule: does the teacher keep enough free periods on the day (of
    // periodsOfDay periods) when he takes the candidate period.
    bool isTeacherFreeEnough(int teacherCode, int dayCode, int periodsOfDay, int period) const;

    // True when the settings keep the period free for the teacher (subject); the caller then refuses.
    bool isTeacherSettingFree(int period, int teacherCode) const;
    bool isSubjectSettingFree(int period, int subjectCode) const;

    // The per-day rule of the random passes, and its strict form of the day-by-day pass.
    bool perDayRuleAllows(int classCode, int divisionCode, int subjectCode, int teacherCode, int dayCode,
                          int period, PerDayFlags flags) const;
    bool strictPerDayRuleAllows(int classCode, int divisionCode, int subjectCode, int teacherCode,
                                int dayCode) const;

    // Takes a row the run has placed (marker: its Manual text), so that the next tests see it.
    void place(const PlacedRow& row, const QString& marker = QString());

    // Forgets the class-division's rows of that marker, as a DELETE of them from VaviDizer would; the
    // rows of other markers, and the first of a subject's periods on a day among them, stay as they were.
    // Returns the rows forgotten; each forgotten row is added to `forgotten` when it is given.
    int removeRows(int classCode, int divisionCode, const QString& marker,
                   std::vector<LeavingRow>* forgotten = nullptr);
    // The same for the rows of that marker of one allotment (the teacher's subject in the class-division)
    // in one day and period.
    int removeRowsAt(int classCode, int divisionCode, int teacherCode, int subjectCode, int dayCode,
                     int period, const QString& marker, std::vector<LeavingRow>* forgotten = nullptr);

    // A point the model can go back to: rollBack forgets the rows placed since and takes back the rows
    // forgotten since, as if neither had happened (the caller undoes its writes the same way).
    struct Checkpoint {
        size_t rows = 0;
        size_t forgotten = 0;
    };
    Checkpoint checkpoint() const { return {m_rows.size(), m_forgotten.size()}; }
    void rollBack(const Checkpoint& point);

    // Periods placed (any marker, any day, in or out of the week) for the teacher's subject in the
    // class-division.
    int placedOf(int classCode, int divisionCode, int teacherCode, int subjectCode) const;
    // The same in one period, whatever the day.
    int placedOf(int classCode, int divisionCode, int teacherCode, int subjectCode, int period) const;

    int placedCount() const { return m_rowCount; }
    // Periods placed in the class-division (any marker, any day).
    int placedCount(int classCode, int divisionCode) const;

private:
    using DayMasks = std::array<std::uint64_t, 8>;   // by DayCode 0..7, bit p = period p busy
    struct SubjectDayKey {
        int classCode, divisionCode, subjectCode, teacherCode, dayCode;
        bool operator==(const SubjectDayKey& o) const {
            return classCode == o.classCode && divisionCode == o.divisionCode &&
                   subjectCode == o.subjectCode && teacherCode == o.teacherCode && dayCode == o.dayCode;
        }
    };
    friend size_t qHash(const SubjectDayKey& k, size_t seed) {
        return qHashMulti(seed, k.classCode, k.divisionCode, k.subjectCode, k.teacherCode, k.dayCode);
    }
    struct SubjectDay {
        int count = 0;
        int firstPeriod = 0;
    };
    // Every row in table order (rows the run writes come after the ones it read), so that a removal can
    // tell which row of a subject's day comes first among those that stay.
    // The texts are kept as indexes into m_texts (kNull for NULL): a school has only a handful of them.
    static constexpr std::int16_t kNull = -1;
    struct Stored {
        int classCode, divisionCode, dayCode, period, subjectCode, teacherCode;
        qint64 rowid;
        std::int16_t marker, spare, cc, ct;
        bool alive;
    };
    std::int16_t textIndex(QByteArrayView utf8);
    std::int16_t textIndex(const QString& text) { return textIndex(QByteArrayView(text.toUtf8())); }
    static quint64 classKey(int classCode, int divisionCode) {
        return (quint64(quint32(classCode)) << 32) | quint32(divisionCode);
    }
    static bool isBusy(const QHash<quint64, DayMasks>& masks, quint64 key, int dayCode, int period);
    void take(const Stored& row);
    template <typename Pick>
    int removeWhere(quint64 classKey, const QString& marker, Pick pick, std::vector<LeavingRow>* forgotten);
    // Works the busy slots of the class-divisions and teachers and the subjects' days out again from
    // the rows alive.
    void recount(const QSet<quint64>& classKeys, const QSet<int>& teachers, const QSet<SubjectDayKey>& days);

    Week m_week;
    NoPeriods m_noPeriods;
    QHash<int, int> m_freeTypes;
    QHash<quint64, DayMasks> m_classBusy;
    QHash<quint64, DayMasks> m_teacherBusy;
    QHash<SubjectDayKey, SubjectDay> m_subjectDays;
    QHash<SubjectDayKey, int> m_allotmentTotals;   // dayCode 0: all days together
    std::vector<Stored> m_rows;
    std::vector<QByteArray> m_texts;
    QHash<quint64, std::vector<int>> m_rowsOfClass;     // class-division -> indexes into m_rows
    QHash<quint64, std::vector<int>> m_rowsOfTeacher;   // teacher -> indexes into m_rows
    std::vector<int> m_forgotten;                       // indexes into m_rows, in the order forgotten
    int m_rowCount = 0;
};

}   // namespace generation
