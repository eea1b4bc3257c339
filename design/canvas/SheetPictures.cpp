// SheetPictures.cpp - the bitmap and vector copies of a sheet, drawn by the sheet painter
// offscreen, so the form is neither hidden nor repainted while they are made.
#include "design/canvas/SheetPictures.h"

#include "design/canvas/SheetPainter.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/TempNames.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLocale>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

namespace kvdesign {

namespace {

// The working state for as long as a picture is made, then the base state of the tool and
// an empty status line, also when making it failed.
class WorkingOnPicture {
public:
    explicit WorkingOnPicture(cSheetWindow &window) : m_window(window) {
        m_window.context().states().SetState(ST_Working);
    }
    ~WorkingOnPicture() {
        m_window.context().states().ResetToBaseState();
        m_window.context().shell().ShowStatusMessage(QString());
    }
    WorkingOnPicture(const WorkingOnPicture &) = delete;
    WorkingOnPicture &operator=(const WorkingOnPicture &) = delete;

private:
    cSheetWindow &m_window;
};

// The page of the vector copy in points, upright: the paper this system's measurement
// system uses.
QSizeF uprightPage() {
    const QPageSize paper(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                     : QPageSize::A4);
    return paper.size(QPageSize::Point);
}

} // namespace

void SheetPictures::BmpToClipboard(cSheetWindow &window, bool ShowMediaHandles) {
    WorkingOnPicture working(window);
    const QImage image = SheetPainter(window).PaintSheet(ShowMediaHandles);
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setImage(image);
}

QString SheetPictures::BmpToFile(cSheetWindow &window, bool ShowMediaHandles) {
    WorkingOnPicture working(window);
    const QImage image = SheetPainter(window).PaintSheet(ShowMediaHandles);
    const QString name = kv::NewTempFileName(); // error 75 without a temporary folder
    QImageWriter writer(name, "bmp");
    if (!writer.write(image)) {
        const QString why = writer.errorString();
        QFile::remove(name);
        vb::raise(vb::Err::PathFileAccess, why);
    }
    return name;
}

QByteArray SheetPictures::SheetSvg(const cSheetWindow &window) {
    QSizeF page = uprightPage();
    const double width = window.SheetWidth(), height = window.SheetHeight();
    if (width > height)
        page.transpose();
    const double scale = width > 0 && height > 0 ? std::min(page.width() / width, page.height() / height) : 1;
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(72); // one unit of the page to a point
    generator.setSize(page.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), page));
    {
        QPainter painter(&generator);
        SheetPainter(window).PrintSheetImage(painter, scale, 0, 0);
    }
    return svg;
}

void SheetPictures::WmfToClipboard(cSheetWindow &window) {
    WorkingOnPicture working(window);
    auto *data = new QMimeData;
    data->setData(QLatin1String(SvgMimeType), SheetSvg(window));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace kvdesign
