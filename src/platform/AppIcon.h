#pragma once
#include <QIcon>
#include <QSize>

// Lumora's icon, the one the desktop entries show, in the sizes a window
// manager asks for. The images are compiled into the program (resource
// prefix /icons), so the icon shows also when the desktop's icon theme does
// not have it.
inline QIcon lumoraIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/lumora-%1.png").arg(size), QSize(size, size));
    return icon;
}
