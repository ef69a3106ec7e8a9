#pragma once
#include <QString>

// Every message box of the program goes through messageBoxes(), so tests can
// read the text, icon, buttons and caption and give the answer.
enum class MsgIcon { None, Exclamation, Question, Information, Critical };
enum class MsgButtons { Ok, YesNo, OkCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns the user's answer.
    virtual MsgAnswer show(const MessageRequest& request) = 0;
};

MessageBoxes& messageBoxes();
// Installs the service every box goes through (nullptr: none, boxes answer Ok/No
// without showing anything). The caller keeps ownership.
void setMessageBoxes(MessageBoxes* service);

// Shortcut: the caption defaults to the program's title "Lumora".
MsgAnswer showMessage(const QString& text, MsgIcon icon = MsgIcon::Exclamation, MsgButtons buttons = MsgButtons::Ok,
                      const QString& caption = QStringLiteral("Lumora"));
