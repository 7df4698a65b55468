/*
 * Turns texts into parts of file names. fileNamePart swaps the characters Windows rejects for
 * look-alikes and trims the ends. outputFileStem joins grade, test and kind with underscores.
 * isUntitledTest spots pages that were never named.
 */
#include "printing/OutputFileName.h"

#include "store/model/Limits.h"

#include <QStringList>

namespace vigilo {

QString fileNamePart(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\': out += QChar(u'＼'); break;
        case u'/': out += QChar(u'／'); break;
        case u':': out += QChar(u'：'); break;
        case u'*': out += QChar(u'＊'); break;
        case u'?': out += QChar(u'？'); break;
        case u'"': out += QChar(u'＂'); break;
        case u'<': out += QChar(u'＜'); break;
        case u'>': out += QChar(u'＞'); break;
        case u'|': out += QChar(u'｜'); break;
        // Control characters and DEL become "_".
        default: out += ch.unicode() < 0x20 || ch.unicode() == 0x7F ? QChar(u'_') : ch; break;
        }
    }
    // Windows drops a trailing dot or blank of a name; leading blanks only hide it in a listing.
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && out[begin].isSpace())
        ++begin;
    // Only blanks are dropped at the start, but blanks and dots are dropped at the end. For
    // example, " 期末. " becomes "期末".
    while (end > begin && (out[end - 1].isSpace() || out[end - 1] == QLatin1Char('.')))
        --end;
    return out.mid(begin, end - begin);
}

QString outputFileStem(int grade, const QString &test, const QString &what)
{
    QStringList parts;
    // For example, (1, "期末", "監督票") gives "1年_期末_監督票". The `what` part is not passed through
    // fileNamePart.
    if (grade >= 1 && grade <= 3)
        parts << QStringLiteral("%1年").arg(grade);
    const QString testPart = fileNamePart(test);
    if (!testPart.isEmpty())
        parts << testPart;
    parts << what;
    return parts.join(QLatin1Char('_'));
}

bool isUntitledTest(const QString &pageName)
{
    // The kNewPageName comparison uses the untrimmed name, so only an exact match counts.
    return pageName.trimmed().isEmpty() || pageName == kNewPageName;
}

} // namespace vigilo
