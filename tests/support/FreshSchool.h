#pragma once
// The base of a test object whose every test function starts on a fresh database (a TestDatabase)
// holding the school that a fixture writes:
//
//   class tst_ManualScreen : public testing::FreshSchool {
//       Q_OBJECT
//   public:
//       tst_ManualScreen() : FreshSchool(&placementfixture::addSchool) {}
//   private Q_SLOTS:
//       void weekRowsAndHeaders();   // db() holds the school
//   };
//
// Qt Test runs the base's init() and cleanup() around each test function, as it would its own.

#include "support/TestDatabase.h"

#include <QObject>
#include <memory>

namespace testing {

class FreshSchool : public QObject {
    Q_OBJECT

public:
    using Build = void (*)(TestDatabase&);
    explicit FreshSchool(Build build) : m_build(build) {}

protected:
    data::Database& db() { return m_db->db(); }
    TestDatabase& database() { return *m_db; }
    // A new, empty database in place of the school, for a test that writes a school of its own.
    TestDatabase& emptyDatabase() {
        m_db.reset();   // one test database at a time holds the shared connection
        m_db = std::make_unique<TestDatabase>();
        return *m_db;
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        m_build(*m_db);
    }
    void cleanup() { m_db.reset(); }

private:
    Build m_build;
    std::unique_ptr<TestDatabase> m_db;
};

}   // namespace testing
