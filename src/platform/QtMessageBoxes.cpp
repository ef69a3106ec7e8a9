/*
 * Shows each request as a modal QMessageBox and maps the clicked button back to a MsgAnswer. Once
 * goUnattended has run, even while a box is open, every request is printed to standard error and
 * answered with its button set's default.
 */
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {
MsgAnswer defaultAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}
} // namespace

void QtMessageBoxes::goUnattended()
{
    m_unattended = true;
    // Ending the open box with NoButton returns from exec() in show(). show() then sees
    // m_unattended and gives the default answer instead of mapping NoButton.
    if (m_open)
        m_open->done(QMessageBox::NoButton);
}

MsgAnswer QtMessageBoxes::show(const MessageRequest& r)
{
    if (m_unattended) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.caption), qPrintable(r.text));
        return defaultAnswer(r.buttons);
    }
    // m_open is a QPointer, so it turns null when box is destroyed at the end of show().
    // goUnattended therefore only reaches a box that still exists.
    QMessageBox box(QApplication::activeWindow());
    m_open = &box;
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (r.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    const int answer = box.exec();
    // The flag is checked again because goUnattended may have run while exec() was waiting.
    if (m_unattended)
        return defaultAnswer(r.buttons);
    switch (answer) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    // Ok and any other result, NoButton for one, give No on a Yes/No box and Ok on the other
    // button sets.
    default: return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
}
