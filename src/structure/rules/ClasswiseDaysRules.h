#pragma once
// Each class's working days per week (ClasswiseNoOfWorkingDays, one row per class): kept in step with the
// classes, listed by class code, and saved whole. The school's number of working days comes in as a value.

#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace structure {

// When the number of class rows differs from the number of classes (code 0 aside), writes every class
// afresh at the school's days, in one transaction; days set earlier are lost. True when it re-seeded.
bool reseedClasswiseDaysIfClassesChanged(data::Database& db, int schoolDays);

struct ClassDays {
    int classCode = 0;
    QString className;
    int days = 0;
};

// The classes that have a row, by class code; a row without a number shows the school's days.
std::vector<ClassDays> listClasswiseDays(data::Database& db, int schoolDays);

QString daysAboveSchoolText();
QString daysMissingText();

struct ClassDaysRefusal {
    int row = 0;   // the index of the refused row in the rows given
    QString message;
};

// Checks every row (a number above 0, and not above the school's days; inside the transaction, a class
// that exists, else the save text of a vanished master row) and then replaces the whole table with the
// rows in one transaction. A refusal names the first row at fault and writes nothing.
std::optional<ClassDaysRefusal> saveClasswiseDays(data::Database& db, const std::vector<ClassDays>& rows,
                                                  int schoolDays);

}   // namespace structure
