#pragma once
// The printed layouts of the allotment registers, each built afresh for one print from the rows its
// rules read (reports/rules/AllotmentRegisters.h). The screen sets the heading lines (SetReportHeading)
// and shows the preview.

#include "data/Database.h"
#include "output/Report.h"

namespace output {

// drWorkAllotmentNonTalliedClasses: class, division and the periods still to allot (or over), a ruled
// table with the page number at the foot of every page.
Report drWorkAllotmentNonTalliedClasses(const data::Rows& rows);

// drWorkAllotmentDetails: the classwise printout, one group per class-division ("Class : 10 / A"), its
// lines "MAT / ABC : 6", and a footer with the week (Label8, periodsPerWeek), the sum of the periods
// (Function1) and the blank periods.
Report drWorkAllotmentDetails(const data::Rows& rows, int periodsPerWeek);
// drWorkAllotmentDetails1: the teacherwise printout, one group per teacher ("Teacher Name: ..."), its
// lines "10 A / MAT : 6", and a footer with the teacher's periods "/" the week, the sum and the blank
// periods.
Report drWorkAllotmentDetails1(const data::Rows& rows, int periodsPerWeek);

}   // namespace output
