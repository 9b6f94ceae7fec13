#include "structure/rules/ClasswiseDaysRules.h"

#include "data/Database.h"

namespace structure {

bool reseedClasswiseDaysIfClassesChanged(data::Database& db, int schoolDays) {
    auto classesChanged = [&db] {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ClasswiseNoOfWorkingDays WHERE ClassCode > 0"))
                   .toInt() !=
               db.scalar(QStringLiteral("SELECT count(*) FROM ClassDivisionMaster WHERE ClassCode > 0"))
                   .toInt();
    };
    if (!classesChanged())
        return false;
    // One transaction, so that a failure halfway cannot leave the classes without their rows. The counts
    // are read again under its lock: another workstation may have set the days meanwhile.
    data::Transaction transaction(db);
    if (!classesChanged())
        return false;
    db.execute(QStringLiteral("DELETE FROM ClasswiseNoOfWorkingDays"));
    db.execute(QStringLiteral("INSERT INTO ClasswiseNoOfWorkingDays (ClassCode, NoOfWorkingDays) "
                              "SELECT ClassCode, ? FROM ClassDivisionMaster WHERE ClassCode > 0"),
               {schoolDays});
    transaction.commit();
    return true;
}

std::vector<ClassDays> listClasswiseDays(data::Database& db, int schoolDays) {
    std::vector<ClassDays> list;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT a.ClassCode, b.ClassName, a.NoOfWorkingDays "
                                  "FROM ClasswiseNoOfWorkingDays a JOIN ClassDivisionMaster b "
                                  "ON a.ClassCode = b.ClassCode WHERE a.ClassCode > 0 ORDER BY a.ClassCode")))
        list.push_back({r.toInt(0), r.toText(1), r.isNull(2) ? schoolDays : r.toInt(2)});
    return list;
}

QString daysAboveSchoolText() {
    return QStringLiteral("Entered Working Days/Week Cannot Be Greater Than No. Of Working Days Entered In "
                          "School Setup Screen");
}

QString daysMissingText() { return QStringLiteral("Enter Working Days/Week"); }

std::optional<ClassDaysRefusal> saveClasswiseDays(data::Database& db, const std::vector<ClassDays>& rows,
                                                  int schoolDays) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].days <= 0)
            return ClassDaysRefusal{int(i), daysMissingText()};
        // Also a number saved before the school's week was shortened.
        if (rows[i].days > schoolDays)
            return ClassDaysRefusal{int(i), daysAboveSchoolText()};
    }
    data::Transaction transaction(db);
    // Days only for classes that exist: one removed by another workstation since the list was read (or a
    // code that never was a class) is refused as any save naming a vanished master row.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].classCode <= 0 ||
            !db.exists(QStringLiteral("SELECT 1 FROM ClassDivisionMaster WHERE ClassCode = ?"),
                       {rows[i].classCode}))
            return ClassDaysRefusal{int(i), data::kSaveRefusedText};
    db.execute(QStringLiteral("DELETE FROM ClasswiseNoOfWorkingDays"));
    for (const ClassDays& r : rows)
        db.execute(
            QStringLiteral("INSERT INTO ClasswiseNoOfWorkingDays (ClassCode, NoOfWorkingDays) VALUES (?, ?)"),
            {r.classCode, r.days});
    transaction.commit();
    return std::nullopt;
}

}   // namespace structure
