/*
 * Splits the bytes a phone or modem sent into trimmed lines and stops at the first final result.
 * parseAtAnswer walks the buffer, hands each non-empty line to isFinal, and once a line is final
 * returns that result carrying the lines gathered before it. atValue then searches those gathered
 * lines from the last one back for a prefix.
 */
#include "platform/AtAnswer.h"

namespace {
bool isFinal(const QByteArray& line, AtAnswer* answer)
{
    auto coded = [&](const char* prefix, AtAnswer::Final f) {
        if (!line.startsWith(prefix))
            return false;
        bool ok = false;
        // For "+CME ERROR: 10" the text after the prefix is "10", so code is 10; a worded reason
        // such as "+CMS ERROR: SIM busy" fails toInt and gives -1.
        const int code = line.mid(qsizetype(qstrlen(prefix))).trimmed().toInt(&ok);
        answer->final = f;
        answer->code = ok ? code : -1;
        return true;
    };
    if (line == "OK")
        answer->final = AtAnswer::Final::Ok;
    else if (line == "ERROR")
        answer->final = AtAnswer::Final::Error;
    else if (!coded("+CME ERROR:", AtAnswer::Final::CmeError) && !coded("+CMS ERROR:", AtAnswer::Final::CmsError))
        return false;
    answer->finalLine = line;
    return true;
}
} // namespace

AtAnswer parseAtAnswer(const QByteArray& received, bool prompt)
{
    AtAnswer answer;
    qsizetype start = 0;
    // i reaches received.size() only so the loop can end there: bytes after the last CR or LF are
    // skipped, so only complete lines count.
    for (qsizetype i = 0; i <= received.size(); ++i) {
        const bool atEnd = i == received.size();
        // The PDU prompt has no line end after it: "> " at the start of a line.
        if (prompt && !atEnd && i == start && received.at(i) == '>') {
            answer.final = AtAnswer::Final::Prompt;
            answer.finalLine = ">";
            return answer;
        }
        if (atEnd || (received.at(i) != '\r' && received.at(i) != '\n'))
            continue;
        const QByteArray line = received.mid(start, i - start).trimmed();
        start = i + 1;
        if (line.isEmpty())
            continue;
        AtAnswer final;
        // While a prompt is awaited, "OK" is kept in lines instead of ending the answer, so
        // "OK\r\n> " still reaches the prompt check.
        if (isFinal(line, &final) && !(prompt && final.final == AtAnswer::Final::Ok)) {
            final.lines = answer.lines;
            return final;
        }
        answer.lines << line;
    }
    return answer;
}

QByteArray atValue(const AtAnswer& answer, const QByteArray& prefix)
{
    for (qsizetype i = answer.lines.size() - 1; i >= 0; --i)
        if (answer.lines.at(i).startsWith(prefix))
            return answer.lines.at(i).mid(prefix.size()).trimmed();
    return QByteArray();
}
