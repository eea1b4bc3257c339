/*
 * Shows the notes of the active sheet window in a plain text editor and writes them back as the
 * user works. Form_Load fills the editor through the service callbacks, and setNotes replaces the
 * text when another sheet takes over. In the other direction the event filter catches key and
 * mouse releases and passes the whole text to the sheet that is active at that moment, so the
 * window holds no sheet pointer of its own.
 */
#include "design/dialogs/frmSheetNotes.h"

#include "design/model/frmExtraResources.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/FormPosition.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kvdesign {

frmSheetNotes::frmSheetNotes(SheetNotesServices services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmSheetNotes"));
    setWindowTitle(kv::LoadResText(3437));
    setWindowIcon(QIcon(QPixmap::fromImage(frmExtraResources::picture(QStringLiteral("imgNotes"), 0))));
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAcceptRichText(false);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->installEventFilter(this);
    // Both filters are needed: keys arrive at the editor itself, mouse events at its viewport.
    Text1->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1);
    resize(360, 200);
}

void frmSheetNotes::Form_Load() {
    kv::RunTraced({u"FRMSHEETNOTES", u"+Form_Load"}, [this] {
        if (!kv::RestoreFormPosition(*this, false))
            if (const QScreen *s = screen()) {
                const QRect area = s->geometry();
                // Without a saved position the window goes to the left edge, its frame ending 500
                // twips above the bottom, about 33 pixels at 15 twips per pixel.
                move(0, area.height() - (frameGeometry().height() + 500 / win::TwipsPerPixelY()));
            }
        cSheetWindow *sheet = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
        if (!sheet) {
            setCaption(kv::GetResString(2475));
            setNotes(QString(), false);
        } else {
            setCaption(kv::GetResString(
                2474, {m_services.activeFormCaption ? m_services.activeFormCaption() : QString()}));
            setNotes(sheet->strSheetNotes(), true);
        }
        // Comes last, so that focus ends on the main window after loading.
        if (m_services.focusMainWindow)
            m_services.focusMainWindow();
    });
}

void frmSheetNotes::setNotes(const QString &notes, bool enabled) {
    // No handler is connected to the editor's textChanged signal, so filling it here does not
    // write the text back to a sheet.
    Text1->setPlainText(notes);
    Text1->setEnabled(enabled);
}

void frmSheetNotes::ShowOverMainWindow() {
    show();
    // show() alone leaves a minimized window minimized.
    if (isMinimized())
        showNormal();
    activateWindow();
    Text1->setFocus();
}

void frmSheetNotes::Text1_Changed() {
    cSheetWindow *sheet = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    if (!sheet)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("No sheet form is active."));
    sheet->setStrSheetNotes(Text1->toPlainText());
}

bool frmSheetNotes::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (watched == Text1 && type == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        if (m_services.focusOnNext)
            m_services.focusOnNext(this);
        return true;
    }
    // Dropped text is written only at the next key release or click, as typed text is.
    if ((watched == Text1 && type == QEvent::KeyRelease) ||
        (watched == Text1->viewport() && type == QEvent::MouseButtonRelease))
        kv::RunTraced({u"FRMSHEETNOTES", u"+Text1_Change"}, [this] { Text1_Changed(); });
    return QWidget::eventFilter(watched, event);
}

void frmSheetNotes::closeEvent(QCloseEvent *event) {
    kv::SaveFormPosition(*this);
    // The callback is taken out of the member before it runs, so a second close cannot run it
    // again. It must not delete this window directly, because the base class handler still
    // follows.
    if (const auto unload = std::exchange(onUnload, {}))
        unload();
    QWidget::closeEvent(event);
}

} // namespace kvdesign
