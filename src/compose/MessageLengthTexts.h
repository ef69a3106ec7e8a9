#pragma once
#include <QString>

// The edition's over-length warning: before + maximum (with its sign space) + after.
struct MessageLengthTexts {
    QString overLengthBefore;
    QString overLengthAfter;
};

const MessageLengthTexts& messageLengthTexts();
