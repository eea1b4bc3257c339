// PlainTextToolTip.cpp - a tooltip that shows a text as it is written.
#include "platform/controls/PlainTextToolTip.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>

namespace controls {

namespace {

// Whether Qt wraps the plain tooltip of these lines: only when it is wider than the screen.
bool plainTipWraps(const QStringList &lines) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QFontMetrics metrics(QToolTip::font());
    for (const QString &line : lines)
        if (metrics.horizontalAdvance(line) > screen->geometry().width())
            return true;
    return false;
}

} // namespace

QString PlainTextToolTip(const QString &text) {
    if (text.isEmpty())
        return {};
    // A plain tooltip breaks a line at LF, and once at CR LF.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    QStringList escaped;
    for (const QString &line : lines)
        escaped.append(line.toHtmlEscaped());
    // Qt wraps every rich tooltip at a width of its own: "pre" keeps the lines as a plain
    // tooltip shows them, and a tag first makes Qt read the tip as the rich text it is.
    const QLatin1String style(plainTipWraps(lines) ? "pre-wrap" : "pre");
    return QStringLiteral("<p style=\"white-space:%1\">").arg(style) + escaped.join(QLatin1String("<br>")) +
           QLatin1String("</p>");
}

} // namespace controls
