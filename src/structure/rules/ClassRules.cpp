#include "structure/rules/ClassRules.h"

#include "data/Database.h"

#include <algorithm>
#include <map>
#include <set>

namespace structure {

namespace {

const QString kClassNameExists = QStringLiteral("Class Name Already Exists");
const QString kDivisionNameExists = QStringLiteral("Division Name Already Exists");

QString divisionRefusalText(const QStringList& divisions) {
    return QStringLiteral("This Division ") + divisions.join(QStringLiteral(", ")) +
           QStringLiteral(" Is Used In Other Entry Screen(s). So You Cannot Delete");
}

QString classRefusalText(const QStringList& classes) {
    return QStringLiteral("The Class ") + classes.join(QStringLiteral(", ")) +
           QStringLiteral(" Used In Other Entry Screen(s). So You Cannot Delete");
}

// A class or one division of it (division 0: any division) named by one of the tables that refer to
// classes by code. The table names come from this fixed list only.
bool usedIn(data::Database& db, const char* table, int classCode, int divisionCode) {
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE ClassCode = ? AND (? = 0 OR DivisionCode = ?) "
                                    "LIMIT 1")
                         .arg(QLatin1String(table)),
                     {classCode, divisionCode, divisionCode});
}

bool divisionInUse(data::Database& db, int classCode, int divisionCode) {
    for (const char* table : {"VaviDizer", "SubstituteAllotment", "WorkAllotmentEntry", "TeacherMaster"})
        if (usedIn(db, table, classCode, divisionCode))
            return true;
    return false;
}

bool classInUse(data::Database& db, int classCode) {
    if (divisionInUse(db, classCode, 0))
        return true;
    // The class-wise working days come into being with the main window; without them nothing uses a class
    // there.
    return db.tableExists(QStringLiteral("ClasswiseNoOfWorkingDays")) &&
           db.exists(QStringLiteral("SELECT 1 FROM ClasswiseNoOfWorkingDays WHERE ClassCode = ? LIMIT 1"),
                     {classCode});
}

bool classStored(data::Database& db, int classCode) {
    return db.exists(QStringLiteral("SELECT 1 FROM ClassDivisionMaster WHERE ClassCode = ?"), {classCode});
}

// The first grid row holding the class code (FindClassRow), -1 when none.
int rowOfClass(const ClassModel& model, int classCode) {
    for (size_t i = 0; i < model.classes.size(); ++i)
        if (model.classes[i].code == classCode)
            return int(i);
    return -1;
}

// The model's divisions of one class, by division code.
std::map<int, QString> divisionsOf(const ClassModel& model, int classCode) {
    std::map<int, QString> result;
    for (const DivisionRow& d : model.divisions)
        if (d.classCode == classCode)
            result[d.code] = d.name.trimmed();
    return result;
}

void insertClass(data::Database& db, int code, const ClassRow& row, int divisions) {
    db.execute(
        QStringLiteral("INSERT INTO ClassDivisionMaster (ClassCode, ClassName, NoOfDivisions, ClassOrder) "
                       "VALUES (?, ?, ?, ?)"),
        {code, row.name.trimmed(), divisions, row.order});
}

void insertDivision(data::Database& db, int classCode, const QString& name, int divisionCode) {
    db.execute(QStringLiteral("INSERT INTO ClassDivisionDetails (ClassCode, DivisionName, DivisionCode) "
                              "VALUES (?, ?, ?)"),
               {classCode, name, divisionCode});
}

// The whole save, inside the caller's transaction. Throws Refused to roll it back with a refusal.
class ClassSave {
public:
    struct Refused {
        ClassRefusal refusal;
    };

    ClassSave(data::Database& db, const ClassModel& model) : m_db(db), m_model(model) {}

    void run(bool editing) {
        assignCodes();
        for (size_t i = 0; i < m_model.classes.size(); ++i) {
            const ClassRow& row = m_model.classes[i];
            const bool matched = editing && row.loaded();
            int divisions = row.divisions;
            if (matched)
                divisions = removeDivisions(int(i));
            if (!row.named())
                continue;
            const int code = storedCode(row);
            if (matched && classStored(m_db, code))
                m_db.execute(
                    QStringLiteral("UPDATE ClassDivisionMaster SET ClassName = ?, NoOfDivisions = ?, "
                                   "ClassOrder = ? WHERE ClassCode = ?"),
                    {row.name.trimmed(), divisions, row.order, code});
            else
                insertClass(m_db, code, row, divisions);
            writeDivisions(int(i), code);
        }
        if (!m_refusedDivisions.isEmpty())
            notices << divisionRefusalText(m_refusedDivisions);
        if (editing)
            removeClasses();
        if (!m_refusedClasses.isEmpty())
            notices << classRefusalText(m_refusedClasses);
        checkNamesStored();
        renumberTiedOrders();
    }

    QStringList notices;

private:
    // Rows added on the screen keep their code unless a stored class holds it (another workstation may
    // have added classes since the screen loaded); then they take the next code above everything.
    void assignCodes() {
        int next = m_db.scalar(QStringLiteral("SELECT max(ClassCode) FROM ClassDivisionMaster")).toInt();
        for (const ClassRow& row : m_model.classes)
            next = std::max(next, row.code);
        for (const ClassRow& row : m_model.classes)
            if (!row.loaded() && row.named())
                m_codes[row.code] = classStored(m_db, row.code) ? ++next : row.code;
    }

    int storedCode(const ClassRow& row) const {
        const auto it = m_codes.find(row.code);
        return it == m_codes.end() ? row.code : it->second;
    }

    // Deletes the class's stored divisions that the model no longer holds, from the highest down, until
    // one in use stops the deletion; returns the number of divisions the class is stored with.
    int removeDivisions(int rowIndex) {
        const ClassRow& row = m_model.classes[size_t(rowIndex)];
        const std::map<int, QString> kept = divisionsOf(m_model, row.code);
        bool deleting = true;
        int highestLeft = 0;
        bool removedLeft = false;
        for (const data::Row& d :
             m_db.select(QStringLiteral("SELECT DivisionCode, DivisionName FROM ClassDivisionDetails "
                                        "WHERE ClassCode = ? ORDER BY DivisionCode DESC"),
                         {row.code})) {
            const int division = d.toInt(0);
            if (kept.count(division)) {
                deleting = true;
                highestLeft = std::max(highestLeft, division);
                continue;
            }
            if (!deleting) {
                removedLeft = true;
                m_leftStored[row.code][division] = d.toText(1);
                highestLeft = std::max(highestLeft, division);
                continue;
            }
            if (divisionInUse(m_db, row.code, division)) {
                m_refusedDivisions << row.name.trimmed() + QStringLiteral(" - ") + d.toText(1);
                deleting = false;
                removedLeft = true;
                m_leftStored[row.code][division] = d.toText(1);
                highestLeft = std::max(highestLeft, division);
                continue;
            }
            m_db.execute(
                QStringLiteral("DELETE FROM ClassDivisionDetails WHERE ClassCode = ? AND DivisionCode = ?"),
                {row.code, division});
            m_divisionsDeleted.insert(row.code);
        }
        return removedLeft ? highestLeft : row.divisions;
    }

    // Names the class's divisions as the model has them: the stored ones by code, the others inserted.
    // Stored names are cleared first, so that two divisions may swap their names in one save.
    void writeDivisions(int rowIndex, int code) {
        const ClassRow& row = m_model.classes[size_t(rowIndex)];
        const std::map<int, QString> divisions = divisionsOf(m_model, row.code);
        const std::map<int, QString> leftStored = m_leftStored[row.code];
        for (const auto& [division, name] : divisions)
            for (const auto& [otherDivision, otherName] : leftStored)
                if (otherName.trimmed() == name)
                    throw Refused{{kDivisionNameExists, {rowIndex, 2}}};
        m_db.execute(QStringLiteral("UPDATE ClassDivisionDetails SET DivisionName = NULL WHERE ClassCode = ? "
                                    "AND DivisionCode BETWEEN 1 AND ?"),
                     {code, divisions.empty() ? 0 : divisions.rbegin()->first});
        for (const auto& [division, name] : divisions) {
            if (name.isEmpty())
                continue;
            if (m_db.execute(
                    QStringLiteral("UPDATE ClassDivisionDetails SET DivisionName = ? WHERE ClassCode = ? "
                                   "AND DivisionCode = ?"),
                    {name, code, division}) == 0)
                insertDivision(m_db, code, name, division);
        }
    }

    // The stored classes that no named row holds any more are deleted unless something uses them.
    void removeClasses() {
        std::set<int> held;
        for (const ClassRow& row : m_model.classes)
            if (row.named())
                held.insert(storedCode(row));
        for (const data::Row& c :
             m_db.select(QStringLiteral("SELECT ClassCode, ClassName FROM ClassDivisionMaster "
                                        "WHERE ClassCode > 0 ORDER BY ClassOrder, ClassCode"))) {
            const int code = c.toInt(0);
            if (held.count(code))
                continue;
            if (classInUse(m_db, code)) {
                m_refusedClasses << c.toText(1);
                // A stored class left unnamed on the screen may have lost its top divisions above: its
                // count follows the divisions it still has.
                if (m_divisionsDeleted.count(code))
                    m_db.execute(QStringLiteral("UPDATE ClassDivisionMaster SET NoOfDivisions = (SELECT "
                                                "count(*) FROM ClassDivisionDetails WHERE ClassCode = ?) "
                                                "WHERE ClassCode = ?"),
                                 {code, code});
                continue;
            }
            m_db.execute(QStringLiteral("DELETE FROM ClassDivisionDetails WHERE ClassCode = ?"), {code});
            m_db.execute(QStringLiteral("DELETE FROM ClassDivisionMaster WHERE ClassCode = ?"), {code});
        }
    }

    // Class names are unique among the stored classes once the save's writes are done: a class whose
    // removal was refused keeps its name, so a new class may not take it.
    void checkNamesStored() {
        const data::Rows twins =
            m_db.select(QStringLiteral("SELECT ClassName FROM ClassDivisionMaster WHERE ClassCode > 0 "
                                       "GROUP BY ClassName HAVING count(*) > 1 ORDER BY ClassName"));
        if (twins.empty())
            return;
        const QString name = twins.front().toText(0);
        int row = -1;
        for (size_t i = 0; i < m_model.classes.size(); ++i)
            if (m_model.classes[i].name.trimmed() == name && (row < 0 || !m_model.classes[i].loaded()))
                row = int(i);
        throw Refused{{kClassNameExists, {row, 1}}};
    }

    // Two stored classes with one order (a refused class keeps its order while another row took it): all
    // classes are numbered again by code. The code-0 row is no class and keeps its order.
    void renumberTiedOrders() {
        if (!m_db.exists(QStringLiteral("SELECT 1 FROM ClassDivisionMaster WHERE ClassCode > 0 "
                                        "GROUP BY ClassOrder HAVING count(*) > 1")))
            return;
        int order = 0;
        for (const data::Row& c :
             m_db.select(QStringLiteral("SELECT ClassCode FROM ClassDivisionMaster WHERE ClassCode > 0 "
                                        "ORDER BY ClassCode")))
            m_db.execute(QStringLiteral("UPDATE ClassDivisionMaster SET ClassOrder = ? WHERE ClassCode = ?"),
                         {++order, c.toInt(0)});
        notices << QStringLiteral("Re-Arrange Class Order");
    }

    data::Database& m_db;
    const ClassModel& m_model;
    std::map<int, int> m_codes;                           // grid code of an added row -> code stored
    std::map<int, std::map<int, QString>> m_leftStored;   // removed divisions that stay, by class
    std::set<int> m_divisionsDeleted;                     // classes that lost divisions in this save
    QStringList m_refusedDivisions;
    QStringList m_refusedClasses;
};

}   // namespace

QString DefaultDivisionName(int n) {
    if (n < 1 || n > 99)
        return QString();
    const auto letter = [](int i) { return QChar(char16_t(u'A' + i - 1)); };
    if (n <= 26)
        return QString(letter(n));
    return QString(letter((n - 1) / 26)) + letter((n - 1) % 26 + 1);
}

StoredClasses loadClasses(data::Database& db) {
    StoredClasses stored;
    for (const data::Row& r : db.select(
             QStringLiteral("SELECT ClassCode, ClassName, NoOfDivisions, ClassOrder FROM ClassDivisionMaster "
                            "WHERE ClassCode > 0 ORDER BY ClassOrder, ClassCode"))) {
        ClassRow row;
        row.code = r.toInt(0);
        row.name = r.toText(1);
        row.divisions = r.toInt(2);
        row.order = r.toInt(3);
        row.storedDivisions = row.divisions;
        stored.model.classes.push_back(row);
    }
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT ClassCode, DivisionName, DivisionCode FROM ClassDivisionDetails "
                                  "WHERE ClassCode > 0 ORDER BY ClassCode, DivisionCode DESC")))
        stored.model.divisions.push_back({r.toInt(0), r.toText(1), r.toInt(2)});
    stored.highestCode = db.scalar(QStringLiteral("SELECT max(ClassCode) FROM ClassDivisionMaster")).toInt();
    return stored;
}

std::optional<ClassRefusal> checkClasses(const ClassModel& model) {
    const std::vector<ClassRow>& rows = model.classes;
    const int count = int(rows.size());
    // The grid holds 99 rows; a longer model comes from another caller.
    for (int i = 0, named = 0; i < count; ++i)
        if (rows[size_t(i)].named() && ++named > kMaxClasses)
            return ClassRefusal{QStringLiteral("You Cannot Create More Than 99 Classes"), {i, 1}};
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (rows[size_t(j)].name == rows[size_t(i)].name ||
                (!rows[size_t(i)].named() && !rows[size_t(j)].named()))
                return ClassRefusal{kClassNameExists, {i, 1}};
    for (int i = 0; i < count; ++i)
        if (!rows[size_t(i)].named() && rows[size_t(i)].divisions > 0)
            return ClassRefusal{QStringLiteral("Class Name Should Not Be Empty"), {i, 1}};
    for (int i = 0; i < count; ++i)
        if (rows[size_t(i)].named() && rows[size_t(i)].divisions == 0)
            return ClassRefusal{QStringLiteral("Each Class Should Have Atleast One Division"), {i, 2}};
    for (int i = 0; i < count; ++i) {
        if (rows[size_t(i)].named() && rows[size_t(i)].order == 0)
            return ClassRefusal{QStringLiteral("Class Order Should  Not Be Empty"), {i, 3}};
        for (int j = i + 1; j < count; ++j)
            if (rows[size_t(j)].named() && rows[size_t(j)].order == rows[size_t(i)].order)
                return ClassRefusal{QStringLiteral("Class Order Already Exists"), {i, 3}};
    }
    // The grid's boxes bound what a save takes; a caller other than the screen is held to them too. A row
    // without a code of a class would be the code-0 row, which stands for "none".
    for (int i = 0; i < count; ++i) {
        const ClassRow& row = rows[size_t(i)];
        if (!row.named())
            continue;
        if (row.code <= 0)
            return ClassRefusal{data::kSaveRefusedText, {i, 1}};
        if (row.name.trimmed().size() > kMaxClassNameLength)
            return ClassRefusal{QStringLiteral("'Class Name' Should Not Exceed 4 Characters"), {i, 1}};
        if (row.divisions < 0 || row.divisions > kMaxDivisions)
            return ClassRefusal{QStringLiteral("'No. Of Divisions' Should Not Be Greater Than 99"), {i, 2}};
        if (row.order < 0 || row.order > kMaxClasses)
            return ClassRefusal{QStringLiteral("'Class Order' Should Not Be Greater Than 99"), {i, 3}};
    }
    if (model.divisions.empty())
        return ClassRefusal{QStringLiteral("Enter Class/Division Details"), {0, 1}};
    for (const DivisionRow& d : model.divisions)
        if (d.name.trimmed().size() > kMaxDivisionNameLength)
            return ClassRefusal{QStringLiteral("'Division Name' Should Not Exceed 3 Characters"),
                                {rowOfClass(model, d.classCode), 2}};
    for (const DivisionRow& d : model.divisions)
        if (d.name.trimmed().isEmpty() && d.classCode > 0) {
            const int row = rowOfClass(model, d.classCode);
            return ClassRefusal{QStringLiteral("Enter Division Name To Class ") +
                                    (row >= 0 ? rows[size_t(row)].name : QString()),
                                {row, 2}};
        }
    // The screen refuses a second division of one name while it is typed; the save holds to it too.
    for (size_t i = 0; i < model.divisions.size(); ++i)
        for (size_t j = i + 1; j < model.divisions.size(); ++j)
            if (model.divisions[i].classCode == model.divisions[j].classCode &&
                model.divisions[i].name.trimmed() == model.divisions[j].name.trimmed())
                return ClassRefusal{kDivisionNameExists,
                                    {rowOfClass(model, model.divisions[i].classCode), 2}};
    return std::nullopt;
}

ClassSaveResult saveClasses(data::Database& db, const ClassModel& model, bool editing) {
    ClassSaveResult result;
    if (const auto refusal = checkClasses(model)) {
        result.refusal = *refusal;
        return result;
    }
    ClassSave save(db, model);
    data::Transaction t(db);
    try {
        save.run(editing);
    } catch (const ClassSave::Refused& refused) {
        result.refusal = refused.refusal;
        result.notices = save.notices;
        return result;   // the guard rolls everything back
    }
    t.commit();
    result.saved = true;
    result.notices = save.notices;
    result.message = editing ? QStringLiteral("Record Updated") : QStringLiteral("Record Saved");
    return result;
}

}   // namespace structure
