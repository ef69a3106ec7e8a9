/*
 * Shows a modal progress window, runs the test inside this call while the window stays on screen,
 * then hides it and shows the report lines in a message box. Both the cancel button and closing
 * the window call `cancel`.
 */
#include "settings/ConnectionTestProgress.h"

#include "platform/MessageBox.h"
#include "platform/Named.h"
#include "settings/ConnectionTestTexts.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConnectionTestReport runConnectionTest(QWidget* parent, const std::function<ConnectionTestReport()>& run,
                                       const std::function<void()>& cancel)
{
    const ConnectionTestTexts& t = connectionTestTexts();
    QDialog progress(parent);
    progress.setObjectName(QStringLiteral("yhteystesti"));
    progress.setWindowTitle(t.caption);
    auto* layout = new QVBoxLayout(&progress);
    layout->addWidget(new QLabel(t.testing, &progress));
    auto* button = named(new QPushButton(t.cancel, &progress), QStringLiteral("Peruuta"));
    layout->addWidget(button);
    // The button disables itself so a second press cannot call cancel again; closing the window
    // still can.
    QObject::connect(button, &QPushButton::clicked, &progress, [&] {
        button->setEnabled(false);
        cancel();
    });
    // Closing the window (Escape, the title bar) cancels as well.
    QObject::connect(&progress, &QDialog::rejected, &progress, [&] { cancel(); });
    progress.setModal(true);
    // show() and not exec(): exec() would wait for the dialog to close, while here run() below
    // does the waiting.
    progress.show();
    ConnectionTestReport report = run();
    progress.hide();
    showMessage(report.lines.join(QLatin1Char('\n')), report.ok ? MsgIcon::Information : MsgIcon::Exclamation,
                MsgButtons::Ok, t.caption);
    return report;
}
