// ShownText.h - what a label or a tooltip shows of its text: plain text as it is written,
// rich text as the words Qt lays out of it (an <img> among them shows none). Header only:
// the test programs that include it link Qt Widgets.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QTextDocument>

namespace kvtest {

// The words of rich text; a picture in it is one object character.
inline QString wordsOfRichText(const QString &html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// What a tooltip of this text shows: Qt reads one that looks like HTML as rich text.
inline QString shownToolTip(const QString &tip) {
    return Qt::mightBeRichText(tip) ? wordsOfRichText(tip) : tip;
}

// What a label shows, by its text format.
inline QString shownText(const QLabel &label) {
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    return rich ? wordsOfRichText(label.text()) : label.text();
}

// The label Qt shows the tooltip up now in, nullptr when none is up.
inline QLabel *shownToolTipLabel() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            return static_cast<QLabel *>(window);
    return nullptr;
}

} // namespace kvtest
