#pragma once
// Small helpers shared by the master tests: rows written straight into a master's table, the entry a user
// would type, and what a master's table holds.

#include "data/Database.h"
#include "masters/rules/MasterDescription.h"
#include "masters/rules/MasterRules.h"
#include "shell/screens/modVaviDizer.h"

#include <QStringList>

namespace masterfixture {

using masters::MasterDescription;

inline const MasterDescription* byForm(const QString& formName) {
    for (const MasterDescription* m : masters::allMasters())
        if (m->formName == formName)
            return m;
    return nullptr;
}

// A second text for masters with two names (the subject's short name), taken from the name.
inline QStringList textsFor(const MasterDescription& m, const QString& name) {
    QStringList texts{name};
    if (m.fields.size() > 1)
        texts << name.trimmed().left(3);
    return texts;
}

inline masters::MasterEntry entryFor(const MasterDescription& m, const QString& name, int parentCode = 1) {
    return {m.parent ? parentCode : 0, textsFor(m, name)};
}

// Writes a row directly, as another workstation would have.
inline void addRow(const MasterDescription& m, int code, const QString& name, int parentCode = 1) {
    QStringList columns{m.codeColumn};
    data::Params params{code};
    if (m.parent) {
        columns << m.parent->column;
        params.push_back(parentCode);
    }
    const QStringList texts = textsFor(m, name);
    for (size_t i = 0; i < m.fields.size(); ++i) {
        columns << m.fields[i].column;
        params.push_back(texts.at(int(i)));
    }
    QStringList marks;
    for (size_t i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    modVaviDizer::gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m.table, columns.join(','), marks.join(',')),
        params);
}

// The first names of the rows above code 0, in code order.
inline QStringList storedNames(const MasterDescription& m) {
    QStringList names;
    for (const data::Row& r :
         modVaviDizer::gcnnVaviDizer.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0 ORDER BY %3")
                                                .arg(m.fields.front().column, m.table, m.codeColumn)))
        names << r.toText(0);
    return names;
}

inline QString nameOf(const MasterDescription& m, int code) {
    return modVaviDizer::gcnnVaviDizer
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(m.fields.front().column, m.table, m.codeColumn),
                {code})
        .toString();
}

// A statement that makes a row of another table name the master row whose code is bound to it.
inline QString referrerSql(const MasterDescription& m) {
    if (m.table == QLatin1String("StateMaster"))
        return QStringLiteral(
            "INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (90, ?, 'Elsewhere')");
    if (m.table == QLatin1String("CityMaster"))
        return QStringLiteral("INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, "
                              "TeacherShortName, CityCode) VALUES (90, 0, 'Teacher', 'TT', ?)");
    if (m.table == QLatin1String("BloodGroupMaster"))
        return QStringLiteral("INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, "
                              "TeacherShortName, BloodGroupCode) VALUES (90, 0, 'Teacher', 'TT', ?)");
    if (m.table == QLatin1String("SalutationMaster"))
        return QStringLiteral("INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, "
                              "TeacherShortName) VALUES (90, ?, 'Teacher', 'TT')");
    if (m.table == QLatin1String("SubjectMaster"))
        return QStringLiteral(
            "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
            "NoOfSectionPeriods) VALUES (1, 1, 1, ?, 5)");
    return QStringLiteral("INSERT INTO UserPrivilegeDetails (FormName, ButtonName, UserCode) "
                          "VALUES ('frmStateMaster', 'N', ?)");
}

// The table that referrerSql writes into.
inline QString referrerTable(const MasterDescription& m) {
    if (m.table == QLatin1String("StateMaster"))
        return QStringLiteral("CityMaster");
    if (m.table == QLatin1String("SubjectMaster"))
        return QStringLiteral("WorkAllotmentEntry");
    if (m.table == QLatin1String("UserMaster"))
        return QStringLiteral("UserPrivilegeDetails");
    return QStringLiteral("TeacherMaster");
}

inline int rowCount(const QString& table) {
    return modVaviDizer::gcnnVaviDizer.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

// Every master test starts with two states, so that cities have somewhere to belong.
inline void addStates() {
    modVaviDizer::gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO StateMaster VALUES (1, 'Kerala'), (2, 'Goa')"));
}

// The usual start of a test: the two states, and "Ruby" (code 4) and "Opal" (code 5) in the master.
inline void addStatesRubyAndOpal(const MasterDescription& m) {
    addStates();
    addRow(m, 4, QStringLiteral("Ruby"));
    addRow(m, 5, QStringLiteral("Opal"));
}

}   // namespace masterfixture
