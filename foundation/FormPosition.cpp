// FormPosition.cpp - stores and restores window places in twips, keeping every restored
// window whole on the screen.
#include "foundation/FormPosition.h"

#include "foundation/FormKit.h"
#include "foundation/GPFunctions.h"
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "foundation/WindowRoom.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace kv {

namespace {

const QString kScreenPosition = QStringLiteral("Screen Position");

// Places a span of the given length inside [start, start + room): pulled back from the
// far edge first, so that a span longer than the room starts at the near edge.
int placeInside(int position, int length, int start, int room) {
    return std::max(start, std::min(position, start + room - length));
}

// Without a known screen area the frame stands as stored: shrinking it to an empty area
// would leave a window of no size.
QRect placeWhole(QRect frame, const QRect &available, bool shrink) {
    if (!available.isValid())
        return frame;
    if (shrink) {
        frame.setWidth(std::min(frame.width(), available.width()));
        frame.setHeight(std::min(frame.height(), available.height()));
    }
    frame.moveLeft(placeInside(frame.left(), frame.width(), available.left(), available.width()));
    frame.moveTop(placeInside(frame.top(), frame.height(), available.top(), available.height()));
    return frame;
}

// A stored size is the frame's. Until the window manager has framed a window, the frame it
// adds is not known: the window gets its inner size once it is framed, or it would grow by
// its frame at every start.
class FrameSizeWhenFramed : public QObject {
public:
    FrameSizeWhenFramed(QWidget &form, QSize frame) : QObject(&form), m_frame(frame) {
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != parent() || (event->type() != QEvent::Move && event->type() != QEvent::Resize))
            return false;
        auto *form = static_cast<QWidget *>(watched);
        if (form->frameGeometry() == form->geometry())
            return false;
        form->removeEventFilter(this);
        deleteLater();
        if (!(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            form->resize(m_frame.shrunkBy(FrameMarginsOf(*form)));
        return false;
    }

private:
    QSize m_frame;
};

bool isSizable(const QWidget &form) {
    if (form.windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
        return false;
    if (form.layout() && form.layout()->sizeConstraint() == QLayout::SetFixedSize)
        return false;
    return form.minimumSize() != form.maximumSize();
}

} // namespace

QRect AvailableScreenTwips(const QWidget *form) {
    const QScreen *screen = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? PixelsToTwips(screen->availableGeometry()) : QRect();
}

FormRestorePlan PlanFormRestore(const QString &stored, const FormTraits &traits, bool keepSize,
                                const QRect &available) {
    FormRestorePlan plan;
    if (stored.isEmpty()) {
        plan.logCode = 3;
        return plan;
    }
    const QStringList parts = stored.split(QLatin1Char(','));
    if (parts.size() == 1) {
        if (stored.trimmed() == QStringLiteral("-1"))
            plan.kind = FormRestorePlan::Maximise;
        else
            plan.logCode = 2; // "0": closed while minimised
        return plan;
    }
    if (parts.size() < 3) {
        plan.logCode = 1;
        return plan;
    }
    const bool withSize = traits.isMainWindow || (parts.size() >= 4 && !keepSize && traits.sizable);
    const auto left = ini::wholeNumber(parts[0], false);
    const auto top = ini::wholeNumber(parts[1], false);
    // Everything behind the third "," is the height, as the value was written.
    const auto width = withSize ? ini::wholeNumber(parts[2], false) : std::optional<int>(0);
    const auto height =
        withSize ? ini::wholeNumber(parts.mid(3).join(QLatin1Char(',')), false) : std::optional<int>(0);
    if (!left || !top || !width || !height) {
        plan.logCode = 1; // a number no window can have
        return plan;
    }
    QRect frame(*left, *top, traits.current.width(), traits.current.height());
    // A stored size of nothing would make the window vanish: it keeps its own size then.
    const bool resize = withSize && *width > 0 && *height > 0;
    if (resize)
        frame.setSize(QSize(*width, *height));
    plan.kind = resize ? FormRestorePlan::MoveAndResize : FormRestorePlan::Move;
    plan.frame = placeWhole(frame, available, resize);
    return plan;
}

QString FormPositionValue(const QWidget &form) {
    if (form.isMinimized())
        return QStringLiteral("0");
    if (form.isMaximized())
        return QStringLiteral("-1");
    const QRect frame = PixelsToTwips(form.frameGeometry());
    return QStringLiteral("%1,%2,%3,%4")
        .arg(frame.left())
        .arg(frame.top())
        .arg(frame.width())
        .arg(frame.height());
}

void SaveFormPosition(const QWidget &form) {
    SaveSettingValue(kScreenPosition, form.objectName(), FormPositionValue(form));
}

bool RestoreFormPosition(QWidget &form, bool keepSize) {
    // Stored or placed by its caller, the window opens in its room.
    KeepInRoomWhenShown(form);
    const QString name = form.objectName();
    const FormTraits traits{FindMDIForm() == &form, isSizable(form), PixelsToTwips(IntendedFrame(form))};
    const FormRestorePlan plan = PlanFormRestore(ReadSetting(kScreenPosition, name, QString()), traits,
                                                 keepSize, AvailableScreenTwips(&form));
    switch (plan.kind) {
    case FormRestorePlan::Unchanged:
        LogTrace(QStringLiteral("%1 position could not be restored... (%2)").arg(name).arg(plan.logCode));
        return false;
    case FormRestorePlan::Maximise:
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return false;
    case FormRestorePlan::Move:
    case FormRestorePlan::MoveAndResize:
        break;
    }
    // A stored place over the main window's menus or toolbars goes the shortest way
    // clear of them.
    const QRect pixels = PlaceInRoom(TwipsToPixels(plan.frame), RoomOf(form));
    form.move(pixels.topLeft());
    if (plan.kind == FormRestorePlan::MoveAndResize) {
        form.resize(pixels.size().shrunkBy(FrameMarginsOf(form)));
        const bool framed = form.frameGeometry() != form.geometry();
        if (!framed && !(form.windowFlags() & Qt::FramelessWindowHint))
            new FrameSizeWhenFramed(form, pixels.size());
    }
    const QRect placed = pixels == TwipsToPixels(plan.frame) ? plan.frame : PixelsToTwips(pixels);
    LogTrace(QStringLiteral("%1 moved to %2, %3").arg(name).arg(placed.left()).arg(placed.top()));
    return true;
}

bool RestoreWindowFromIni(const QString &name, QWidget &form, bool positionOnly) {
    const QString section = QStringLiteral("Window Position");
    auto value = [&](const char *word) {
        return ini::readLong(section, name + QLatin1Char(' ') + QLatin1String(word), -1);
    };
    const int left = value("Left"), top = value("Top"), width = value("Width"), height = value("Height");
    if (width <= 0 || height <= 0 || (left == -1 && top == -1))
        return false;
    const QRect frame =
        placeWhole(QRect(left, top, width, height), AvailableScreenTwips(&form), !positionOnly);
    const QRect pixels = TwipsToPixels(frame);
    form.move(pixels.topLeft());
    if (!positionOnly)
        form.resize(pixels.size());
    return true;
}

MainWindowPosition ReadMainWindowPosition() {
    const QString section = QStringLiteral("Window Position");
    MainWindowPosition position;
    position.left = ini::readLong(section, QStringLiteral("Left"), 0);
    position.top = ini::readLong(section, QStringLiteral("Top"), 0);
    position.width = ini::readLong(section, QStringLiteral("Width"), 0);
    position.height = ini::readLong(section, QStringLiteral("Height"), 0);
    position.loadNavigator = ini::readText(section, QStringLiteral("Load Navigator"), QString())
                                 .compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
    return position;
}

} // namespace kv
