#pragma once
// What the three combined searches list: the rows of WorkAllotmentEntry that carry a group number of one
// kind, narrowed by class, subject, teacher and group number. The combined teacher and combined class
// searches list each group once, by its main row (system rows never show); the combined subject search
// lists every member. Each kind is a fixed set of query pieces; the chosen codes and the number are bound.

#include "combined/rules/CombinedSubjectLists.h"

#include <QString>
#include <vector>

namespace data {
class Database;
}

namespace combined {

// The fixed pieces of one kind's query (identifiers and texts only, never values).
struct GroupSearchQuery {
    Kind kind;
    const char* groupColumn;    // "CTGroupNo"
    const char* systemColumn;   // "CTSystem"; empty: the kind has no system rows
    const char* question;       // asked when nothing narrows the search
};
const GroupSearchQuery& groupSearchQuery(Kind kind);

// The filters as the screen reads them: a code or number of 0 does not narrow.
struct GroupSearchFilters {
    int classCode = 0;
    int subjectCode = 0;
    int teacherCode = 0;
    int groupNo = 0;
    // Nothing chosen: the screen asks whether to list every group first.
    bool listsEverything() const {
        return classCode <= 0 && subjectCode <= 0 && teacherCode <= 0 && groupNo <= 0;
    }
};

// One listed row: the group's number and the allotment that carries it.
struct FoundGroupRow {
    int groupNo = 0;
    SubjectRow row;
};

// The rows, by group number (the rows of one group in table order).
std::vector<FoundGroupRow> searchGroups(data::Database& db, Kind kind, const GroupSearchFilters& filters);

// The number a group number box holds: its digits read as a decimal number ("007" is 7), 0 when empty.
int groupNumberOf(const QString& boxText);

}   // namespace combined
