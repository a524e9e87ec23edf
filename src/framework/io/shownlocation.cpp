#include "shownlocation.h"

#include <QRegularExpression>

namespace vok {

QString ShownLocation::of(const QString& location) {
    QString shown = location;
    // The user part of "scheme://user:password@host": the password goes, whatever it holds. A
    // password may hold '@', '/' or '?' unescaped, so the user part ends at the last '@'; a '@'
    // further on (in a parameter) costs some of the location shown, never the password.
    // Without a scheme ("vok:secret@host"), so too, unless the text is a folder's path.
    static const QRegularExpression schemeName(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QRegularExpressionMatch m = schemeName.match(shown);
    const qsizetype scheme = m.hasMatch() ? m.capturedLength() - 3 : -1;
    const bool path = shown.startsWith(QLatin1Char('/')) || shown.startsWith(QLatin1Char('.')) ||
                      shown.startsWith(QLatin1Char('~'));
    if (scheme >= 0 || !path) {
        const qsizetype from = scheme >= 0 ? scheme + 3 : 0;
        const qsizetype at = shown.lastIndexOf(QLatin1Char('@'));
        const qsizetype colon = shown.indexOf(QLatin1Char(':'), from);
        if (at > from && colon >= 0 && colon < at)
            shown.remove(colon, at - colon);
    }
    // A password parameter, in a URI's query or as key=value words, with whatever it holds up to
    // the next parameter.
    static const QRegularExpression parameter(
        QStringLiteral("([?&\\s]|^)password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'?|[^&\\s]*)&?"),
        QRegularExpression::CaseInsensitiveOption);
    shown.replace(parameter, QStringLiteral("\\1"));
    while (shown.endsWith(QLatin1Char('&')) || shown.endsWith(QLatin1Char('?')))
        shown.chop(1);
    return shown.trimmed();
}

} // namespace vok
