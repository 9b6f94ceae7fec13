#pragma once
// The four utilities that delete placed periods and the work allotment, so that the time table can be
// built again. Each refuses while data built on top of its own still exists: phase II periods first,
// then phase I, then those placed by hand, and the work allotment last.
//
// A screen runs one as: DeleteRefusalOf (shown when refused) -> the question -> ApplyDeleteUtility (which
// checks the refusal again inside its transaction, so that another workstation's placement made while
// the question was open is not deleted with the rest) -> the success text, after the commit.

#include "data/Database.h"

#include <QString>
#include <optional>

namespace maintenance {

enum class DeleteUtility { WorkAllotment = 1, Manual = 2, PhaseOne = 3, PhaseTwo = 4 };

// The utility a value of the password prompt's intDeleteValue names; none for any other value.
std::optional<DeleteUtility> DeleteUtilityOf(int value);

// Why a utility may not run now. An empty text: it may.
struct DeleteRefusal {
    QString text;
    bool withCancel = false;   // shown with OK and Cancel (both end the utility alike)
    bool refused() const { return !text.isEmpty(); }
};

DeleteRefusal DeleteRefusalOf(data::Database& db, DeleteUtility utility);

// The question asked before deleting, and the message after the commit.
QString DeleteQuestion(DeleteUtility utility);
QString DeleteSuccessText(DeleteUtility utility);

// In one transaction: the refusal test again, then the utility's statements. Returns the refusal when
// it holds now (nothing deleted); an empty one after a successful commit. A failure rolls back and
// throws data::DbError.
DeleteRefusal ApplyDeleteUtility(data::Database& db, DeleteUtility utility);

}   // namespace maintenance
