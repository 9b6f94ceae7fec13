#pragma once
// Shows a printed report as the user sees it before printing: a modeless preview window per layout,
// from which the user prints or closes it.

#include "output/Report.h"

#include <vector>

class QWidget;

namespace output {

// Shows the report in its layout's preview window (titled with its caption, with the icon of the
// parent's window). The window keeps its own copy of the report, so the screen may go on changing its
// rows; showing the same layout again refreshes the window already open. Throws data::DbError, before
// any window opens, when the report's bindings do not match its rows.
void showPreview(const Report& report, QWidget* parent = nullptr);

// While a PreviewRecorder lives, showPreview opens no window and keeps a copy of each report shown
// instead, so that tests can render it to PDF. Recorders do not nest.
class PreviewRecorder {
public:
    PreviewRecorder();
    ~PreviewRecorder();
    PreviewRecorder(const PreviewRecorder&) = delete;
    PreviewRecorder& operator=(const PreviewRecorder&) = delete;

    std::vector<Report> shown;
};

}   // namespace output
