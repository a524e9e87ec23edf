#include "shownlocation.h"

#include <QRegularExpression>
#include <QUrl>

namespace vok {

namespace {

// Where the password of a location's user part is: from its ':' up to the '@' after it; `from`
// is -1 when there is none.
struct Span {
    qsizetype from = -1;
    qsizetype length = 0;
};

Span userPassword(const QString& location) {
    // "scheme://user:password@host". A password may hold '@', '/' or '?' unescaped, so the user
    // part ends at the last '@'; a '@' further on (in a parameter) costs some of the location
    // shown, never the password. Without a scheme ("vok:secret@host"), so too, unless the text
    // is a folder's path.
    static const QRegularExpression schemeName(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QRegularExpressionMatch m = schemeName.match(location);
    const bool path = location.startsWith(QLatin1Char('/')) ||
                      location.startsWith(QLatin1Char('.')) ||
                      location.startsWith(QLatin1Char('~'));
    if (!m.hasMatch() && path)
        return {};
    const qsizetype from = m.hasMatch() ? m.capturedLength() : 0;
    const qsizetype at = location.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = location.indexOf(QLatin1Char(':'), from);
    if (at > from && colon >= 0 && colon < at)
        return {colon, at - colon};
    return {};
}

} // namespace

QString ShownLocation::of(const QString& location) {
    // A password parameter, in a URI's query or as key=value words, with whatever it holds up to
    // the next parameter; first, as what it holds may hold a '@' too.
    static const QRegularExpression parameter(
        QStringLiteral("([?&\\s]|^)password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'?|[^&\\s]*)&?"),
        QRegularExpression::CaseInsensitiveOption);
    QString shown = location;
    shown.replace(parameter, QStringLiteral("\\1"));
    if (const Span password = userPassword(shown); password.from >= 0)
        shown.remove(password.from, password.length);
    while (shown.endsWith(QLatin1Char('&')) || shown.endsWith(QLatin1Char('?')))
        shown.chop(1);
    return shown.trimmed();
}

QString ShownLocation::masked(const QString& message, const QString& location) {
    const QString shown = of(location);
    QString out = message;
    // The password of the user part and of any password parameter, as written and
    // percent-decoded, goes from the message.
    QStringList secrets;
    if (const Span password = userPassword(location); password.from >= 0)
        secrets << location.mid(password.from + 1, password.length - 1);
    static const QRegularExpression passwordParameter(
        QStringLiteral("password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'?|[^&\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = passwordParameter.globalMatch(location); it.hasNext();)
        secrets << it.next().captured(1);
    for (const QString& s : std::as_const(secrets)) {
        for (const QString& form : {s, QUrl::fromPercentEncoding(s.toUtf8())}) {
            if (form.size() >= 3 && !shown.contains(form))
                out.replace(form, QStringLiteral("(hidden)"));
        }
    }
    // A quoted piece of the message that the shown location does not hold may be part of the
    // password: libpq quotes the token it could not read.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    QString result;
    qsizetype last = 0;
    for (auto it = quoted.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += out.mid(last, m.capturedStart() - last);
        const QString piece = m.captured(1);
        result += piece.isEmpty() || shown.contains(piece) || piece == QLatin1String("=")
                      ? m.captured(0)
                      : QStringLiteral("\"(hidden)\"");
        last = m.capturedEnd();
    }
    result += out.mid(last);
    return result;
}

} // namespace vok
