/*
 * Each constant is a QString built once from a literal, and being inline it is shared by every
 * test file that includes this header. Comparisons with these texts are exact, so the line breaks
 * count too: some texts break with "\r" and others with "\r\n", and spaces and quote marks must
 * match as written.
 */
#pragma once
// The words the program shows, written out here as the user reads them: the tests compare what was
// shown with these, never with the program's own constants (which could be wrong, or empty, alike).

#include <QString>

namespace shown {

// This text is the same as kMasterDeleted and kSaveRefusedText, so a match on the text alone
// cannot tell which of these refusals was shown.
inline const QString kAllotmentGone =
    QStringLiteral("Selected Master Data Is Deleted.\rYou Cannot Save This Data.");
inline const QString kAssignedAsSubstituteText =
    QStringLiteral("This Teacher Has Been Alloted As Substitue To Another Teacher\rRemove That Substitution "
                   "And Proceed With This Selection");
inline const QString kCandidatePlaced =
    QStringLiteral("Already VaviDizer Entry Exists. So You Cannot Combine");
// The first sentence is the same as in kGroupPlaced, but this text breaks its lines with "\r\n"
// where kGroupPlaced uses "\r", so the two never compare equal.
inline const QString kCannotEdit =
    QStringLiteral("Already Time Table Entry Exists For This Group\r\nSo You Cannot Edit This Group\r\n(If "
                   "You Want To Edit, You Have To Delete The Corresponding VaviDizer Entries)");
inline const QString kClassDivisionLoaded = QStringLiteral("Already This Class-Division Has Been Loaded");
// This text shares its opening with kPlacedRefusedText up to "Because"; only the last words tell
// the two refusals apart.
inline const QString kClassTeacherRefusedText =
    QStringLiteral("Changes You Made Is Not Saved\rBecause Class Teacher Entry Already Exists");
inline const QString kClickInTeacherArea =
    QStringLiteral("If You Want To Allot Vavidizer, Click In 'Teacher VaviDizer' Area");
// The lines break with "\r\n", unlike most of the two-line texts here.
inline const QString kCountRefusedText =
    QStringLiteral("Vavidizer Entry Exists For More Periods Than The Entered 'Periods'\r\nSo You Cannot Save "
                   "This WorkAllotment Entry");
inline const QString kCoverOutsideHalfText =
    QStringLiteral("Substitute Allotment Already Exists For Period(s) Which Does Not Come Under The Selected "
                   "Leave Type\rRemove That Substitution And Proceed With This Selection");
// A space stands before the question mark and must be kept for the texts to match.
inline const QString kDeleteQuestion = QStringLiteral("Do You Want To Delete This Combined Subject Entry ?");
inline const QString kDeleteRefusedText =
    QStringLiteral("This Data Is Already Used By Other Screen(s).\rYou Cannot Delete This Data.");
inline const QString kDeleted = QStringLiteral("Record Deleted");
inline const QString kDuplicateText =
    QStringLiteral("No Two Rows Should Have Same Class-Division-Subject Entry Or\rAlready An Entry Exists "
                   "For The Same Class-Division-Subject In Work Allotment Entry For Another Teacher");
inline const QString kGroupPlaced =
    QStringLiteral("Already Time Table Entry Exists For This Group\rSo Modification Is Not Allowed");
inline const QString kIncompleteText = QStringLiteral("Enter Details Properly");
inline const QString kMasterDeleted =
    QStringLiteral("Selected Master Data Is Deleted.\rYou Cannot Save This Data.");
inline const QString kNoDetailsText = QStringLiteral("Enter WorkAllotment Details");
// The names inside single quotes are part of the text and must appear exactly as written.
inline const QString kOccupiedExceeds =
    QStringLiteral("'Occupied Periods' Should Not Exceed 'Allotted Periods'");
inline const QString kOnLeaveText =
    QStringLiteral("Teacher Is On Leave. So You Cannot Make Him/Her As A Substitute");
// The whole text, including the name in single quotes, must match for the comparison to hold.
inline const QString kOtherWorkstationsText =
    QStringLiteral("The Database Is Open On Another Workstation.\rAll The Clients Should Be Logged Out From "
                   "'Plenor-VaviDizer' Before This Operation.");
inline const QString kOverLoadText =
    QStringLiteral("'Alloted Periods' Should Not Exceed 'No.Of Working Periods'");
inline const QString kPlacedForSelection =
    QStringLiteral("Time Table Entry Already Exists For This Selection");
inline const QString kPlacedRefusedText =
    QStringLiteral("Changes You Made Is Not Saved\rBecause Time Table Entry Already Exists");
inline const QString kSameClassDivision =
    QStringLiteral("Already Selected Class-Division Exists In This Group\rClass-Division Should Be Different "
                   "For Combined Subject Entry");
inline const QString kSamePeriods = QStringLiteral("Selected 'No. Of Periods' Should Be Same");
inline const QString kSameTeacher = QStringLiteral(
    "Already Selected Teacher Exists In This Group\rTeachers Should Be Different For Combined Subject Entry");
inline const QString kSaveRefusedText =
    QStringLiteral("Selected Master Data Is Deleted.\rYou Cannot Save This Data.");
// This text is equal to kSavedText, just as kUpdated is equal to kUpdatedText, so either name
// matches the same box.
inline const QString kSaved = QStringLiteral("Record Saved");
inline const QString kSavedText = QStringLiteral("Record Saved");
inline const QString kSpreadsheetNeededText = QStringLiteral(
    "If You Want To Use Export Option, Microsoft Excel Is Needed To Be Installed In Your System");
// Uses "\r\n" between its two lines, as kCannotEdit does.
inline const QString kSystemGenerated = QStringLiteral(
    "The Selected Combination Is A System Generated Work Allotment Entry\r\nSo It Cannot Be Selected");
inline const QString kTeacherNotFree = QStringLiteral("One Of The Teachers In This Group Is Not Free");
inline const QString kUpdated = QStringLiteral("Record Updated");
inline const QString kUpdatedText = QStringLiteral("Record Updated");

}   // namespace shown
