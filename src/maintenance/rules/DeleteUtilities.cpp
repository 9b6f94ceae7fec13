/*
 * Implements the four delete utilities declared in the header. DeleteRefusalOf decides from which
 * Manual markers are present in the VaviDizer rows whether a utility must wait, and
 * ApplyDeleteUtility repeats that test inside one transaction before running the utility's DELETE
 * or UPDATE statements. DeleteQuestion and DeleteSuccessText only map each utility to its fixed
 * texts.
 */
#include "maintenance/rules/DeleteUtilities.h"

namespace maintenance {

namespace {

// True as soon as one row carries the given Manual marker; LIMIT 1 stops the query at the first
// match.
bool placedWith(data::Database& db, const char* marker) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE Manual=? LIMIT 1"),
                     {QString::fromLatin1(marker)});
}

}   // namespace

// Only 1 to 4 map onto the enum's values; 0, 5 or a negative value gives no utility.
std::optional<DeleteUtility> DeleteUtilityOf(int value) {
    if (value < 1 || value > 4)
        return std::nullopt;
    return DeleteUtility(value);
}

DeleteRefusal DeleteRefusalOf(data::Database& db, DeleteUtility utility) {
    switch (utility) {
    case DeleteUtility::WorkAllotment:
        // Rows with any marker at all, placed by hand or by either phase, block this utility, and
        // the refusal is shown without Cancel.
        if (db.exists(QStringLiteral("SELECT 1 FROM VaviDizer LIMIT 1")))
            return {QStringLiteral("If You Want To Delete Work Allotmet Entries\r"
                                   "First You Have To Delete Auto Generated Phase2 Entries Then\r"
                                   "Delete Auto Generated Phase1 Entries And\r"
                                   "Delete Manual Entries\r"
                                   "Finally Delete Work Allotment Entries"),
                    false};
        return {};
    case DeleteUtility::Manual: {
        // Each phase still present adds its own line before the instructions. For example, with
        // both "1" and "2" rows the text opens with two lines; with neither it stays empty and the
        // utility may run.
        QString lines;
        if (placedWith(db, "1"))
            lines += QStringLiteral("Auto Generation Phase1 Entries Exist\r");
        if (placedWith(db, "2"))
            lines += QStringLiteral("Auto Generated Phase2 Entries Exist\r");
        if (lines.isEmpty())
            return {};
        return {lines + QStringLiteral("If You Want To Delete Manual Entries \r"
                                       "First You Have To Delete Auto Generated Phase2 Entries Then\r"
                                       "Delete Auto Generated Phase1 Entries\r"
                                       "Finally Delete Manual Entries"),
                true};
    }
    case DeleteUtility::PhaseOne:
        // Only phase II rows block phase I; phase II itself is never refused.
        if (placedWith(db, "2"))
            return {QStringLiteral("Auto Generated Phase2 Entries Exist\r"
                                   "If You Want To Delete Auto Generated Phase1 Entries\r"
                                   "First You Have To Delete Auto Generated Phase2 Entries\r"
                                   "Then Delete Auto Generated Phase1 Entries"),
                    true};
        return {};
    case DeleteUtility::PhaseTwo:
        return {};
    }
    // Reached only for a value outside the four enumerators, which is treated as not refused.
    return {};
}

QString DeleteQuestion(DeleteUtility utility) {
    switch (utility) {
    case DeleteUtility::WorkAllotment:
        return QStringLiteral("Do You Want To Delete WorkAllotment Entries ?");
    case DeleteUtility::Manual:
        return QStringLiteral("Do You Want To Delete Manual Entries ?");
    case DeleteUtility::PhaseOne:
        return QStringLiteral("Do You Want To Delete Auto Generated Phase1 Entries ?");
    case DeleteUtility::PhaseTwo:
        return QStringLiteral("Do You Want To Delete Auto Generated Phase2 Entries ?");
    }
    return {};
}

QString DeleteSuccessText(DeleteUtility utility) {
    switch (utility) {
    case DeleteUtility::WorkAllotment:
        return QStringLiteral("Work Allotment Entries Deleted");
    case DeleteUtility::Manual:
        return QStringLiteral("Manual Entries Deleted");
    case DeleteUtility::PhaseOne:
        return QStringLiteral("Auto Generated Phase1 Entries Deleted");
    case DeleteUtility::PhaseTwo:
        return QStringLiteral("Auto Generated Phase2 Entries Deleted");
    }
    return {};
}

DeleteRefusal ApplyDeleteUtility(data::Database& db, DeleteUtility utility) {
    // The refusal is tested under the same transaction as the deletes. When it holds, the function
    // returns before commit and nothing has been executed.
    data::Transaction t(db);
    if (DeleteRefusal refusal = DeleteRefusalOf(db, utility); refusal.refused())
        return refusal;
    switch (utility) {
    case DeleteUtility::WorkAllotment:
        db.execute(QStringLiteral("DELETE FROM WorkAllotmentEntry"));
        // The teachers' class, division, subject and period codes go back to 0 together with the
        // allotment rows, in the same commit.
        db.execute(QStringLiteral(
            "UPDATE TeacherMaster SET ClassCode=0, DivisionCode=0, SubjectCode=0, PeriodCode=0"));
        break;
    case DeleteUtility::Manual:
        db.execute(QStringLiteral("DELETE FROM VaviDizer WHERE Manual='M'"));
        break;
    case DeleteUtility::PhaseOne:
        db.execute(QStringLiteral("DELETE FROM VaviDizer WHERE Manual='1'"));
        break;
    case DeleteUtility::PhaseTwo:
        db.execute(QStringLiteral("DELETE FROM VaviDizer WHERE Manual='2'"));
        break;
    }
    t.commit();
    return {};
}

}   // namespace maintenance
