#include "compose/Nickname.h"

#include "settings/SettingsStore.h"

QString readStoredNickname(const QString& indexFile)
{
    int copied = 0;
    const QString value = ReadSetting(kMainSection, kNicknameKey, indexFile, kNicknameCapacity, &copied);
    return value.left(copied);
}

bool storeNickname(const QString& nickname, const QString& indexFile)
{
    // The NUL makes an empty nickname a non-empty value for WriteSetting, which
    // would otherwise delete the key; the written value ends at the NUL.
    return WriteSetting(kMainSection, kNicknameKey, nickname + QChar(0), indexFile) != 0;
}

QString replaceNicknamePrefix(const QString& message, const QString& nickname)
{
    if (nickname.isEmpty())
        return message;
    const qsizetype slash = message.indexOf(QLatin1Char('/'));
    return nickname + QLatin1Char('/') + message.mid(slash + 1);
}

QString replaceMessageBody(const QString& message, const QString& body)
{
    const qsizetype slash = message.indexOf(QLatin1Char('/'));
    return message.left(slash + 1) + body;
}
