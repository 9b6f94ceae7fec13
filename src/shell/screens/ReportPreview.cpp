#include "shell/screens/ReportPreview.h"

#include "data/FolderFiles.h"
#include "shell/screens/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QHash>
#include <QKeySequence>
#include <QLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <exception>

namespace output {

namespace {

PreviewRecorder* gRecorder = nullptr;

class PreviewWindow : public QPrintPreviewDialog {
public:
    PreviewWindow(const Report& report, QWidget* parent) : QPrintPreviewDialog(parent), m_report(report) {
        setAttribute(Qt::WA_DeleteOnClose);
        printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        // A printer that cannot start is told to the user; nothing may escape into the event loop.
        connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
            try {
                // Printed into a file, the program makes the file itself, under its folder's rules
                // (HeldFolder.h): the printer would write through whatever stands at the name.
                if (const QString file = p->outputFileName();
                    !file.isEmpty() && p->outputFormat() == QPrinter::PdfFormat)
                    renderToPdf(m_report, file, p->pageLayout(), p->resolution());
                else
                    m_report.render(*p);
            } catch (const std::exception& e) {
                Messages::critical(QString::fromUtf8(e.what()));
            }
        });
        useKeyboard();
    }

    // The pages take the keyboard: the arrows and Page Up/Down move through them, Tab goes on to the
    // tool bar, Ctrl+P prints, Esc closes.
    void takeKeyboard() {
        if (auto* pages = findChild<QGraphicsView*>())
            pages->setFocus(Qt::ActiveWindowFocusReason);
    }

    void setReport(const Report& report) {
        m_report = report;
        if (auto* view = findChild<QPrintPreviewWidget*>())
            view->updatePreview();
    }

private:
    // The tool bar's buttons are reached with Tab like any other control (a tool bar's buttons take no
    // focus of their own), and its Print has the key every desktop program gives it.
    void useKeyboard() {
        for (QToolBar* bar : findChildren<QToolBar*>()) {
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                if (button->defaultAction())
                    button->setFocusPolicy(Qt::TabFocus);
            // Wide enough that no button hides behind the tool bar's overflow, where Tab cannot reach.
            const QMargins m = contentsMargins() + (layout() ? layout()->contentsMargins() : QMargins());
            setMinimumWidth(bar->sizeHint().width() + m.left() + m.right());
        }
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : findChildren<QAction*>())
            if (action->text() == print) {
                action->setShortcut(QKeySequence::Print);
                action->setShortcutContext(Qt::WindowShortcut);
                action->setToolTip(action->text() + QStringLiteral(" (") +
                                   action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
            }
    }

    Report m_report;
};

QHash<QString, QPointer<PreviewWindow>>& windows() {
    static QHash<QString, QPointer<PreviewWindow>> open;
    return open;
}

}   // namespace

PreviewRecorder::PreviewRecorder() { gRecorder = this; }
PreviewRecorder::~PreviewRecorder() {
    if (gRecorder == this)
        gRecorder = nullptr;
}

void showPreview(const Report& report, QWidget* parent) {
    report.checkBindings();
    if (gRecorder) {
        gRecorder->shown.push_back(report);
        return;
    }
    QPointer<PreviewWindow>& window = windows()[report.layoutName];
    if (window) {
        window->setReport(report);
    } else {
        // Owned by the main window, not by the screen that printed: the preview lives on after the
        // screen is closed.
        window = new PreviewWindow(report, parent ? parent->window() : nullptr);
    }
    window->setWindowTitle(report.caption);
    window->setWindowIcon(parent ? parent->window()->windowIcon() : QApplication::windowIcon());
    window->show();
    window->raise();
    window->activateWindow();
    window->takeKeyboard();
}

}   // namespace output
