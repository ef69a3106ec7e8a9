/*
 * Gives the primary screen's pixel size and delivers a synthetic key press and release straight to
 * a widget.
 */
#include "platform/DesktopServices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void sendKeystroke(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    // sendEvent delivers each event at once, press before release, bypassing the event queue.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
}
