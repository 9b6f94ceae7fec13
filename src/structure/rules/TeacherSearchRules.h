#pragma once
// The teacher search: teachers found by a part of the name, a least number of weekly periods, a state
// and a city, in name order. Reads only.

#include <QString>
#include <vector>

namespace data {
class Database;
}

namespace structure {

// A criterion that is not given is empty or 0.
struct TeacherCriteria {
    QString name;         // found anywhere in the name, in any case
    int minPeriods = 0;   // NoOfPeriods at least this
    int stateCode = 0;    // the state of the teacher's city
    int cityCode = 0;

    bool isEmpty() const {
        return name.trimmed().isEmpty() && minPeriods <= 0 && stateCode <= 0 && cityCode <= 0;
    }
};

struct TeacherFound {
    int code = 0;
    QString name;
    QString shortName;
    QString telephone;
    int periods = 0;
    int seniority = 0;
    QString stateName;   // empty for none
    QString cityName;    // empty for none
    QString bloodGroupName;
};

// The teachers above code 0 that meet every criterion given, by name.
std::vector<TeacherFound> searchTeachers(data::Database& db, const TeacherCriteria& criteria);

}   // namespace structure
