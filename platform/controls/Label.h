// Label.h - the Label control: a caption in a font, aligned, wrapped and sized as the
// form asks, on a transparent or opaque background.
#pragma once

#include "platform/controls/Control.h"

#include <QColor>
#include <QFont>
#include <QPointer>

namespace controls {

class Label : public Control {
    Q_OBJECT
public:
    enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
    enum BackStyleValue : int { vbTransparent = 0, vbOpaque = 1 };

    explicit Label(Control *container = nullptr);

    QString TypeName() const override { return QStringLiteral("Label"); }
    int type() const override { return LabelType; }

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QFont Font() const { return m_font; }
    void setFont(const QFont &font);
    // With AutoSize the control fits its caption: without WordWrap it takes the width
    // and height of the caption's lines; with WordWrap it keeps its width and takes the
    // height of the wrapped caption.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    // While one lives, changes of caption, font and size fit an AutoSize label once, when
    // the last ends, instead of at each change.
    class FitOnce {
    public:
        explicit FitOnce(Label *label);
        ~FitOnce();
        FitOnce(const FitOnce &) = delete;
        FitOnce &operator=(const FitOnce &) = delete;

    private:
        QPointer<Label> m_label;
    };

    void setGeometry(const QRectF &rect) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void copyPropertiesFrom(const Control &other) override;

private:
    int textFlags() const;
    void fitCaption();

    QString m_caption;
    QFont m_font;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    int m_alignment = vbLeftJustify;
    int m_backStyle = vbOpaque;
    QColor m_backColor = Qt::white;
    QColor m_foreColor = Qt::black;
    int m_borderStyle = 0;
    bool m_fitting = false;
    int m_fitHeld = 0;     // FitOnce alive
    bool m_fitDue = false; // a change came while held
};

} // namespace controls
