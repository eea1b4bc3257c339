// PrintRules.cpp - each element of a sheet as it is printed.
#include "design/output/PrintRules.h"

#include "design/canvas/LabelLines.h"
#include "design/model/cShape.h"
#include "foundation/Log.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kvdesign::modPrint {

namespace {

constexpr double kTwipsPerPoint = 20;

double wholeTwips(double value) {
    return vb::RoundHalfEven(value);
}

} // namespace

QPointF PageMapping::map(double x, double y) const {
    return {OffsetX + ScaleX * x / 100, OffsetY + ScaleY * y / 100};
}

QPen SurfacePen(const QColor &color, int style, double widthTwips) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pen(color, std::max(0.0, widthTwips));
    pen.setStyle(style >= 0 && style <= 5 ? styles[style] : Qt::NoPen);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

int SurfacePenStyle(int borderStyle) {
    if (borderStyle == 6)
        return 0;
    return borderStyle >= 1 && borderStyle <= 5 ? borderStyle - 1 : 5;
}

double ShapePenTwips(int borderWidth, double printerTwipsPerPixel) {
    return std::max(0, 3 * borderWidth - 3) * printerTwipsPerPixel;
}

double MediaPenTwips(int borderWidth, double printerTwipsPerPixel) {
    return std::max(0, borderWidth) * printerTwipsPerPixel;
}

std::array<kv::SinglePoint, 5> StrokeOffsets(const kv::LineEnds &line, int borderWidth) {
    std::array<kv::SinglePoint, 5> offsets;
    for (int i = -2; i <= 2; ++i)
        offsets[std::size_t(i + 2)] = kv::PerpendicularOffset(line, double(borderWidth) * i);
    return offsets;
}

void PrintLabel(QPainter &page, const controls::Label &Control, const PageMapping &mapping) {
    // The font is measured and drawn in twips of the page, whatever the device.
    const QFont labelFont = Control.Font();
    QFont font(labelFont.family());
    font.setBold(labelFont.bold());
    font.setItalic(labelFont.italic());
    font.setUnderline(labelFont.underline());
    page.setFont(font);
    if (Control.Caption().trimmed().isEmpty())
        return;
    const double points = mapping.ScaleX * labelFont.pointSizeF() / 100;
    font.setPixelSize(std::max(1, int(std::lround(points * kTwipsPerPoint))));
    page.setFont(font);
    const QRectF box(mapping.map(Control.Left(), Control.Top()),
                     mapping.map(Control.Left() + Control.Width(), Control.Top() + Control.Height()));
    const bool opaque = Control.BackStyle() == controls::Label::vbOpaque;
    const bool bordered = Control.BorderStyle() == 1;
    if (opaque || bordered) {
        page.setBrush(opaque ? QBrush(Control.BackColor()) : QBrush(Qt::NoBrush));
        page.setPen(bordered ? SurfacePen(Qt::black, 0, 0) : QPen(Qt::NoPen));
        page.drawRect(box);
    }
    page.setBrush(Qt::NoBrush);
    const QFontMetricsF metrics(font);
    const double top = wholeTwips(mapping.OffsetY + mapping.ScaleY * Control.Top() / 100);
    const QStringList lines = WrapLabelLines(Control);
    page.setPen(Control.ForeColor());
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines[k];
        const double width = metrics.horizontalAdvance(line);
        double x = mapping.OffsetX + mapping.ScaleX * Control.Left() / 100;
        if (Control.Alignment() == controls::Label::vbRightJustify)
            x = mapping.OffsetX + mapping.ScaleX * (Control.Left() + Control.Width()) / 100 - width;
        else if (Control.Alignment() == controls::Label::vbCenter)
            x = mapping.OffsetX + mapping.ScaleX * (Control.Left() + Control.Width() / 2) / 100 - width / 2;
        const double y = top + double(k) * metrics.height();
        page.drawText(QPointF(x, y + metrics.ascent()), line);
    }
}

void PaintSheetOnPage(QPainter &page, const cSheetWindow &window, const PageMapping &mapping,
                      double printerTwipsPerPixel, const std::function<void(int)> &progress) {
    PrintRules rules(page, mapping, printerTwipsPerPixel, progress);
    SheetPainter::Options options;
    options.elements = &rules;
    options.cornerDivisor = 6; // rounded corners of a sixth of the smaller side
    SheetPainter(window).paint(page, options);
}

class PrintRules::OnPage {
public:
    OnPage(QPainter &painter, const QTransform &page) : m_painter(painter) {
        m_painter.save();
        m_painter.setTransform(page);
    }
    ~OnPage() { m_painter.restore(); }
    OnPage(const OnPage &) = delete;
    OnPage &operator=(const OnPage &) = delete;

private:
    QPainter &m_painter;
};

PrintRules::PrintRules(QPainter &page, PageMapping mapping, double printerTwipsPerPixel,
                       std::function<void(int)> progress)
    : m_page(page.transform()), m_map(mapping), m_pixel(printerTwipsPerPixel),
      m_progress(std::move(progress)) {}

QRectF PrintRules::pageRect(const QRectF &place) const {
    const double left = wholeTwips(m_map.OffsetX + m_map.ScaleX * place.left() / 100);
    const double top = wholeTwips(m_map.OffsetY + m_map.ScaleY * place.top() / 100);
    const double right = wholeTwips(left + m_map.ScaleX * place.width() / 100);
    const double bottom = wholeTwips(top + m_map.ScaleY * place.height() / 100);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void PrintRules::ground(QPainter &painter, const QRectF &sheet, const QImage *background) {
    // Paper is white already; a white ground would hide the frame drawn before the image.
    if (!background)
        return;
    OnPage on(painter, m_page);
    painter.drawImage(QRectF(m_map.map(sheet.left(), sheet.top()), m_map.map(sheet.right(), sheet.bottom())),
                      *background);
}

void PrintRules::shape(QPainter &painter, const cShape &shape, double cornerDivisor) {
    const QString kind = shape.mytype();
    const bool line = kind == QLatin1String("Line");
    if (!line && kind != QLatin1String("Shape"))
        return;
    OnPage on(painter, m_page);
    kv::LogTrace((line ? QStringLiteral("the penwidth for this line is being set to ")
                       : QStringLiteral("the penwidth for this shape is being set to ")) +
                 QString::number(shape.BorderWidth()));
    painter.setPen(SurfacePen(controls::fromVbColor(shape.BorderColor()),
                              SurfacePenStyle(shape.BorderStyle()),
                              ShapePenTwips(shape.BorderWidth(), m_pixel)));
    const QPointF a = m_map.map(shape.X1(), shape.Y1()), b = m_map.map(shape.X2(), shape.Y2());
    if (line) {
        painter.drawLine(a, b);
        return;
    }
    painter.setBrush(shape.BackStyle() == 0 ? QBrush(Qt::NoBrush)
                                            : QBrush(controls::fromVbColor(shape.BackColor())));
    const QRectF box = QRectF(a, b).normalized();
    switch (shape.ShapeType()) {
    case 0:
    case 1:
        painter.drawRect(box);
        break;
    case 2:
    case 3:
        painter.drawEllipse(box);
        break;
    default: {
        const double corner = std::min(box.width(), box.height()) / cornerDivisor;
        painter.drawRoundedRect(box, corner, corner, Qt::AbsoluteSize);
        break;
    }
    }
}

void PrintRules::mediaLine(QPainter &painter, const controls::Line &line) {
    OnPage on(painter, m_page);
    const kv::LineEnds ends{float(line.X1()), float(line.Y1()), float(line.X2()), float(line.Y2())};
    painter.setPen(SurfacePen(line.BorderColor(), SurfacePenStyle(line.BorderStyle()),
                              MediaPenTwips(line.BorderWidth(), m_pixel)));
    for (const kv::SinglePoint &d : StrokeOffsets(ends, line.BorderWidth()))
        painter.drawLine(m_map.map(ends.X1 + d.X, ends.Y1 + d.Y), m_map.map(ends.X2 + d.X, ends.Y2 + d.Y));
}

void PrintRules::label(QPainter &painter, const controls::Label &label) {
    OnPage on(painter, m_page);
    PrintLabel(painter, label, m_map);
}

void PrintRules::picture(QPainter &painter, const QRectF &place, const QImage &picture) {
    OnPage on(painter, m_page);
    painter.drawImage(pageRect(place), picture);
}

void PrintRules::wireDomain(QPainter &painter, const controls::Image &mark) {
    OnPage on(painter, m_page);
    const double left = m_map.OffsetX + vb::Int(mark.Left() * m_map.ScaleX / 100);
    const double top = m_map.OffsetY + vb::Int(mark.Top() * m_map.ScaleY / 100);
    const QRectF place(left, top, vb::Int(mark.Width() * m_map.ScaleX / 100),
                       vb::Int(mark.Height() * m_map.ScaleY / 100));
    painter.drawImage(place, mark.Picture());
}

void PrintRules::counted(int total) {
    m_total = total;
    m_done = 0;
}

void PrintRules::stepped() {
    ++m_done;
    if (m_progress && m_total > 0)
        m_progress(int(vb::RoundHalfEven(m_done * 100.0 / m_total)));
}

} // namespace kvdesign::modPrint
