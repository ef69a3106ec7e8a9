#pragma once
#include <QString>

// A new control with its form name, so that help topics, tests and the
// layout code find it by the name the forms have always used.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
