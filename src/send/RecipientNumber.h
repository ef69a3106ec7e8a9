#pragma once
#include "send/Recipient.h"
#include "settings/Profiles.h"

#include <QString>

#include <optional>

// A recipient's number as a transport puts it into a frame, a command or an
// address file. The directory holds what the user typed; only digits, with
// one "+" in front, are ever sent: spaces inside are dropped ("040 123 4567" is
// 0401234567), and anything else ("/", which would split a dial-up frame, a
// control character, a letter) makes the number unusable, so that recipient
// is reported as one the message cannot be sent to, without dialling.
//
// The dial-up frame's address field holds digits only, so a leading "+" is
// written there as the international prefix "00"; the data card, the gateway
// and the phone take the "+" as it is (the phone's PDU marks such a number as
// international and a number without it as dialled, so "040…" stays national).
std::optional<QString> numberForTransport(const QString& stored, Profile profile);

// numberForTransport() of one recipient's number; an unusable one is logged
// with the recipient's place in the directory, since that recipient is then
// reported refused without anything being sent.
std::optional<QString> recipientNumberFor(const Recipient& recipient, Profile profile);
