#pragma once
#include <QString>

// The nickname and the message layout: a message that is signed begins with the
// nickname followed by "/"; everything up to and including the first "/" is the
// prefix, the rest is the body.

// Index file key of the nickname (section "Lumora"), read with capacity 200.
inline const QString kNicknameKey = QStringLiteral("Nimimerkki");
constexpr int kNicknameCapacity = 200;
// The nickname box takes 159 characters, leaving room for the "/".
constexpr int kNicknameMaxLength = 159;

// The stored nickname; empty when the key or the file is missing.
QString readStoredNickname(const QString& indexFile);

// Stores the nickname. An empty nickname keeps the key with an empty value
// rather than removing it. Returns false when the index file could not be written.
bool storeNickname(const QString& nickname, const QString& indexFile);

// The message with its prefix replaced by nickname + "/": the old prefix up to
// and including the first "/" goes; a message without "/" follows the new prefix
// whole. An empty nickname leaves the message as it is, prefix included.
QString replaceNicknamePrefix(const QString& message, const QString& nickname);

// The message with its body replaced: the prefix up to and including the first
// "/" stays; a message without "/" is replaced whole.
QString replaceMessageBody(const QString& message, const QString& body);
