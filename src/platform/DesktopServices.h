#pragma once
#include <QSize>
#include <Qt>

class QWidget;

// The size of the primary screen in pixels (an empty size without a screen).
QSize screenSize();

// Delivers one keystroke (press and release) to `target` as if typed, and
// returns after the widget has processed it.
void sendKeystroke(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers);
