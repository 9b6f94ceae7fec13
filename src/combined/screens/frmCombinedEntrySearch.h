#pragma once
// The three combined searches (teacher, class, subject) are one screen described three ways. Each lists
// the groups of its kind narrowed by class, subject, teacher and group number, and hands a chosen row to
// its entry screen (opened again when it was closed meanwhile) through GroupEntryScreen::loadChosenGroup,
// then closes. It only reads. A row is chosen by a click or, from the keyboard, by Return or Space;
// after a search the keyboard stands on the first row found.

#include "combined/rules/CombinedSearch.h"
#include "shell/screens/ChildScreen.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace shell {
class RowChoice;
}

namespace combined {

// What tells one search from its twins; the query pieces and the question are the kind's
// (groupSearchQuery).
struct SearchDescription {
    Kind kind;
    const char* formName;
    const char* caption;
    int heightTwips;
    const char* idBoxName;   // the group number box
    const char* idLabel;
    const char* idHeader;   // heading of the group number column
    int idWidth;            // twips
    int subjectWidth;       // twips
    const char* entryFormName;
};
extern const SearchDescription kTeacherSearch;
extern const SearchDescription kClassSearch;
extern const SearchDescription kSubjectSearch;

class frmCombinedEntrySearch : public shell::ChildScreen {
    Q_OBJECT

public:
    explicit frmCombinedEntrySearch(const SearchDescription& description);

    // The grid's columns; the codes are hidden.
    enum Column {
        colGroupNo,
        colTeacherName,
        colClassName,
        colDivisionName,
        colSubjectName,
        colPeriods,
        colClassCode,
        colDivisionCode,
        colSubjectCode,
        colTeacherCode,
        columnCount
    };

private Q_SLOTS:
    void cmdSearch_Click();
    void cmdCancel_Click();
    void msgDetails_Click(int row);

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    GroupSearchFilters filters() const;
    int number(int row, int col) const;
    QString text(int row, int col) const;
    void cutGrid();

    const SearchDescription& m_description;
    QComboBox* cboClass = nullptr;
    QComboBox* cboSubject = nullptr;
    QComboBox* cboTeacher = nullptr;
    QLineEdit* txtGroupId = nullptr;
    QTableWidget* msgDetails = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    shell::RowChoice* m_rowChoice = nullptr;   // a row is chosen by a click, Return or Space, not by moving
};

// The screen table's factory of one kind's search.
template <const SearchDescription& description> shell::ChildScreen* makeSearch() {
    return new frmCombinedEntrySearch(description);
}

}   // namespace combined
