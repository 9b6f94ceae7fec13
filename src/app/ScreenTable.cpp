/*
 * Builds the program's table of screens and its table of menu commands, and hands both to the
 * shell in one call. Each screen class named in the table is declared by one of the headers
 * included below, so a new screen needs its header here as well as its line in the table, or the
 * template that makes it cannot be instantiated. Most screens are made through the shell's make
 * template, one instance per class; the help screen and the three combined-entry searches come
 * from factory functions of their own. The commands cover only menu items that run something
 * directly instead of opening a child screen.
 */
#include "app/ScreenTable.h"

#include "shell/screens/ScreenCatalog.h"

// Each screen's header, for the table below.
#include "allotment/screens/frmBlankPeriods.h"
#include "allotment/screens/frmClassTeacherAllotmentEntry.h"
#include "allotment/screens/frmWorkAllotmentEntry.h"
#include "combined/screens/MainGroupEntryScreen.h"
#include "combined/screens/frmCombinedEntrySearch.h"
#include "combined/screens/frmCombinedSubjectEntry.h"
#include "generation/screens/frmAutoGenerationPhaseI.h"
#include "generation/screens/frmAutoGenerationPhaseII.h"
#include "generation/screens/frmPendingPeriods.h"
#include "maintenance/screens/frmFileBackupRestore.h"
#include "maintenance/screens/frmGetPassword.h"
#include "masters/screens/MasterScreen.h"
#include "placement/screens/frmManualPeriodsEntry.h"
#include "reports/screens/MasterLists.h"
#include "reports/screens/frmrptClassTeachersList.h"
#include "reports/screens/frmrptConditionalPeriodsDisplay.h"
#include "reports/screens/frmrptFreePeriodTeacherList.h"
#include "reports/screens/frmrptTeachersDetails.h"
#include "reports/screens/frmrptTeacherwiseWorkingHours.h"
#include "reports/screens/frmrptWorkAllotmentEntryFormat.h"
#include "reports/screens/frmrptWorkAllotmentNonTalliedclasses.h"
#include "reports/screens/frmrptWorkAllottmentDetails.h"
#include "shell/screens/frmAboutUs.h"
#include "shell/screens/frmHelp.h"
#include "shell/screens/frmOptions.h"
#include "shell/screens/frmStartLock.h"
#include "shell/screens/frmUtilUserPrivilegeMaster.h"
#include "structure/screens/frmClassSectionEntry.h"
#include "structure/screens/frmClasswiseWorkingDaysSetup.h"
#include "structure/screens/frmSchoolSetup.h"
#include "structure/screens/frmTeacherMaster.h"
#include "structure/screens/frmTeacherSearch.h"
#include "substitution/screens/SubstitutionRegisterScreens.h"
#include "substitution/screens/frmSubstituteAllotment.h"
#include "views/screens/TimeTableScreen.h"

namespace app {

// Keys are form and menu-item names as plain strings, matched exactly, case included. A name given
// twice would leave just one of its entries, since a QHash keeps one value per key, so each name
// here must be unique. The three combined searches share one factory template and differ only in
// the constant given as its argument. Lock and compaction are stored as plain functions. The four
// delete items each open the same password screen with a different number, 1 through 4. Each is
// wrapped in a lambda because Show takes that number and a stored command is called with none.
void RegisterScreens() {
    using shell::make;
    // form name -> the screen's class; one line per screen.
    QHash<QString, shell::ScreenFactory> screens{
        {QStringLiteral("frmStateMaster"), &make<masters::frmStateMaster>},
        {QStringLiteral("frmCityMaster"), &make<masters::frmCityMaster>},
        {QStringLiteral("frmBloodGroupMaster"), &make<masters::frmBloodGroupMaster>},
        {QStringLiteral("frmSalutationMaster"), &make<masters::frmSalutationMaster>},
        {QStringLiteral("frmSubjectMaster"), &make<masters::frmSubjectMaster>},
        {QStringLiteral("frmUtilUserMaster"), &make<masters::frmUtilUserMaster>},
        {QStringLiteral("frmClassSectionEntry"), &make<structure::frmClassSectionEntry>},
        {QStringLiteral("frmSchoolSetup"), &make<structure::frmSchoolSetup>},
        {QStringLiteral("frmTeacherMaster"), &make<structure::frmTeacherMaster>},
        {QStringLiteral("frmTeacherSearch"), &make<structure::frmTeacherSearch>},
        {QStringLiteral("frmClasswiseWorkingDaysSetup"), &make<structure::frmClasswiseWorkingDaysSetup>},
        {QStringLiteral("frmBlankPeriods"), &make<allotment::frmBlankPeriods>},
        {QStringLiteral("frmHelp"), &shell::frmHelp::Create},
        {QStringLiteral("frmOptions"), &make<shell::frmOptions>},
        {QStringLiteral("frmAboutUs"), &make<shell::frmAboutUs>},
        {QStringLiteral("frmUtilUserPrivilegeMaster"), &make<shell::frmUtilUserPrivilegeMaster>},
        {QStringLiteral("frmWorkAllotmentEntry"), &make<allotment::frmWorkAllotmentEntry>},
        {QStringLiteral("frmPendingPeriods"), &make<generation::frmPendingPeriods>},
        {QStringLiteral("frmAutoGenerationPhaseI"), &make<generation::frmAutoGenerationPhaseI>},
        {QStringLiteral("frmAutoGenerationPhaseII"), &make<generation::frmAutoGenerationPhaseII>},
        {QStringLiteral("frmClassTeacherAllotmentEntry"), &make<allotment::frmClassTeacherAllotmentEntry>},
        {QStringLiteral("frmCombinedTeacherEntry"), &make<combined::frmCombinedTeacherEntry>},
        {QStringLiteral("frmCombinedClassEntry"), &make<combined::frmCombinedClassEntry>},
        {QStringLiteral("frmCombinedSubjectEntry"), &make<combined::frmCombinedSubjectEntry>},
        {QStringLiteral("frmCombinedSubjectEntrySearch"), &combined::makeSearch<combined::kSubjectSearch>},
        {QStringLiteral("frmCombinedTeacherEntrySearch"), &combined::makeSearch<combined::kTeacherSearch>},
        {QStringLiteral("frmCombinedClassEntrySearch"), &combined::makeSearch<combined::kClassSearch>},
        {QStringLiteral("frmManualPeriodsEntry"), &make<placement::frmManualPeriodsEntry>},
        {QStringLiteral("frmrptClassTT"), &make<views::frmrptClassTT>},
        {QStringLiteral("frmrptClassTeacherTT"), &make<views::frmrptClassTeacherTT>},
        {QStringLiteral("frmrptTeacherTT"), &make<views::frmrptTeacherTT>},
        {QStringLiteral("frmrptAllClassesTT"), &make<views::frmrptAllClassesTT>},
        {QStringLiteral("frmrptAllTeacherTT"), &make<views::frmrptAllTeacherTT>},
        {QStringLiteral("frmrptFreeTeacherTT"), &make<views::frmrptFreeTeacherTT>},
        {QStringLiteral("frmrptWorkAllotmentNonTalliedclasses"),
         &make<reports::frmrptWorkAllotmentNonTalliedclasses>},
        {QStringLiteral("frmrptWorkAllottmentDetails"), &make<reports::frmrptWorkAllottmentDetails>},
        {QStringLiteral("frmrptWorkAllotmentEntryFormat"), &make<reports::frmrptWorkAllotmentEntryFormat>},
        {QStringLiteral("frmrptSubjectList"), &make<reports::frmrptSubjectList>},
        {QStringLiteral("frmrptTeachersList"), &make<reports::frmrptTeachersList>},
        {QStringLiteral("frmrptClassTeachersList"), &make<reports::frmrptClassTeachersList>},
        {QStringLiteral("frmrptTeachersDetails"), &make<reports::frmrptTeachersDetails>},
        {QStringLiteral("frmrptConditionalPeriodsDisplay"), &make<reports::frmrptConditionalPeriodsDisplay>},
        {QStringLiteral("frmrptTeacherwiseWorkingHours"), &make<reports::frmrptTeacherwiseWorkingHours>},
        {QStringLiteral("frmrptFreePeriodTeacherList"), &make<reports::frmrptFreePeriodTeacherList>},
        {QStringLiteral("frmSubstituteAllotment"), &make<substitution::frmSubstituteAllotment>},
        {QStringLiteral("frmrptLeaveList"), &make<substitution::frmrptLeaveList>},
        {QStringLiteral("frmrptSubstituteList"), &make<substitution::frmrptSubstituteList>},
        {QStringLiteral("frmFileBackupRestore"), &make<maintenance::frmFileBackupRestore>},
    };
    // menu item -> what its click runs, for the items that open no child screen.
    QHash<QString, shell::MenuCommand> commands{
        {QStringLiteral("mnuLock"), &shell::frmStartLock::Lock},
        {QStringLiteral("mnufrmCompactDatabase"), &maintenance::CompactDatabaseCommand},
        {QStringLiteral("mnuDeleteWorkAllotmentEntries"), [] { maintenance::frmGetPassword::Show(1); }},
        {QStringLiteral("mnuDeleteManualVaviDizerEntries"), [] { maintenance::frmGetPassword::Show(2); }},
        {QStringLiteral("mnuDeleteAutoGenerationPhase1Entries"),
         [] { maintenance::frmGetPassword::Show(3); }},
        {QStringLiteral("mnuDeleteAutoGenerationPhase2Entries"),
         [] { maintenance::frmGetPassword::Show(4); }},
    };
    // Both tables are moved into the shell, not copied, and the local hashes are not used after
    // this line. Screens and commands are registered together in this one call. A QHash keeps no
    // order of insertion, so the order of the lines above carries no meaning for menus or screens;
    // grouping them by area only keeps the table readable.
    shell::RegisterScreens(std::move(screens), std::move(commands));
}

}   // namespace app
