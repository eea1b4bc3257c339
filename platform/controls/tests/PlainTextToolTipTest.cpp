// Tests of the tooltip that shows a text as written: shown through Qt's own tooltip, what
// it shows, whether it opens a file an <img> in the text names, and how it wraps.
#include "platform/controls/PlainTextToolTip.h"
#include "testing/NamedFiles.h"
#include "testing/RunDir.h"
#include "testing/ShownText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// An <img> of a file, in the form a file's name can hold it: with no "/".
QString imageNaming(const QByteArray &path) {
    return QStringLiteral("<img src=%1>").arg(QFile::decodeName(path).replace(u'/', QLatin1String("&#47;")));
}

// Qt's tooltip showing tip over a window: what it shows and its size.
struct ShownTip {
    QString text;
    QSize size;
};

class PlainTextToolTipTest : public ::testing::Test {
protected:
    PlainTextToolTipTest() {
        anchor.resize(200, 100);
        anchor.show();
    }
    ~PlainTextToolTipTest() override { QToolTip::hideText(); }

    ShownTip show(const QString &tip) {
        QToolTip::showText(anchor.mapToGlobal(QPoint(10, 10)), tip, &anchor);
        const QLabel *label = kvtest::shownToolTipLabel();
        if (!label)
            return {};
        return {kvtest::shownToolTip(label->text()), label->size()};
    }

    kvtest::RunDir run;
    kvtest::NamedFiles named{run};
    QWidget anchor;
};

TEST_F(PlainTextToolTipTest, ATextIsShownAsWrittenAndOpensNothingItNames) {
    const struct {
        const char *what;
        QString text;
        QString shown; // as written, but for CR LF
    } cases[] = {
        {"a name holding an <img> of a local picture", imageNaming(named.local) + QStringLiteral(".bmp"), {}},
        {"a name holding an <img> of a FIFO",
         imageNaming(named.fifo) + QStringLiteral(".bmp cannot be shown."),
         {}},
        {"an entity before the first line's end", QStringLiteral("&lt;b&gt; first\nsecond"), {}},
        {"an ampersand and double spaces", QStringLiteral("a  b & c"), {}},
        {"spaces around", QStringLiteral("  inside  "), {}},
        {"lines and an empty line", QStringLiteral("one\n\ntwo"), {}},
        {"lines broken by CR LF", QStringLiteral("one\r\ntwo"), QStringLiteral("one\ntwo")},
        {"a tag of Qt's own", QStringLiteral("<qt>Router & <b>switch</b></qt>"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString tip = controls::PlainTextToolTip(c.text);
        EXPECT_TRUE(Qt::mightBeRichText(tip)) << "Qt reads it as the rich text it is";
        EXPECT_EQ(show(tip).text.toStdString(), (c.shown.isNull() ? c.text : c.shown).toStdString());
        EXPECT_FALSE(named.opened());
    }
}

TEST_F(PlainTextToolTipTest, NoTextIsNoTooltip) {
    EXPECT_EQ(controls::PlainTextToolTip(QString()), QString());
}

// Qt wraps a plain tooltip only where it is wider than the screen, and a rich one at a
// width of its own choosing: the tip keeps a line that fits the screen on one line, as the
// plain tooltip of that line does, and wraps one that does not within the screen.
TEST_F(PlainTextToolTipTest, ALineIsWrappedOnlyWhereItIsWiderThanTheScreen) {
    const QString words = QStringLiteral("The patch panel beside the west stairs ");
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const QFontMetrics metrics(QToolTip::font());
    QString fits = words;
    while (metrics.horizontalAdvance(fits + words) < screenWidth / 2)
        fits += words;
    QString wide = fits;
    while (metrics.horizontalAdvance(wide) < 2 * screenWidth)
        wide += words;
    for (const QString &text : {fits, fits + QStringLiteral("\n") + fits}) {
        SCOPED_TRACE(text.size());
        ASSERT_FALSE(Qt::mightBeRichText(text));
        const ShownTip plain = show(text);
        const ShownTip tip = show(controls::PlainTextToolTip(text));
        EXPECT_EQ(tip.text.toStdString(), text.toStdString());
        EXPECT_NEAR(tip.size.width(), plain.size.width(), 2);
        EXPECT_NEAR(tip.size.height(), plain.size.height(), 2);
    }
    const ShownTip plain = show(wide);
    const ShownTip tip = show(controls::PlainTextToolTip(wide));
    EXPECT_EQ(tip.text.toStdString(), wide.toStdString());
    EXPECT_LE(plain.size.width(), screenWidth) << "Qt wraps the plain tip";
    EXPECT_LE(tip.size.width(), screenWidth);
    EXPECT_GE(tip.size.height(), 2 * metrics.height()) << "on several lines";
}

} // namespace
