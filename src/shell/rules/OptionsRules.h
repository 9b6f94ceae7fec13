#pragma once
// The confirm-exit option as the options screen shows and stores it (the table Options, one row).

#include "data/Database.h"

namespace shell {

// True only when the stored row holds exactly "Y"; no row, or any other value, shows the option off.
bool StoredConfirmExit(data::Database& db);

// Replaces whatever Options holds with one row, "Y" or "N", in one transaction.
void SaveConfirmExitOption(data::Database& db, bool on);

}   // namespace shell
