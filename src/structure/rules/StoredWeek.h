#pragma once
// The school's week as the SchoolSetup table holds it now. Screens of the school structure read it when
// they check a number against the week and pass it to their rules as values.

namespace data {
class Database;
}

namespace structure {

// Working days and periods per week; all 0 while no school is set up.
struct StoredWeek {
    bool exists = false;
    int workingDays = 0;
    int periodsPerWeek = 0;
};
StoredWeek storedWeek(data::Database& db);

}   // namespace structure
