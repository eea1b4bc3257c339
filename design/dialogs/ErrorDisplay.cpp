// ErrorDisplay.cpp - the Validation Results window.
#include "design/dialogs/ErrorDisplay.h"

#include "design/dialogs/DialogParts.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/Help.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Lists validation messages in an outline and colours the devices and media they concern on the
// drawing. The constructor fills the outline, sets the validation state and remembers the current
// drawing; the first show then selects the first row as a click would. Later clicks pass through
// ErrorOutline_Click to HighlightDomain and HighlightOne, with intLastHighlighted telling which
// message to clear. The destructor clears the highlights and puts back the drawing's window state
// and the base state, so closing must end in destruction.
constexpr kv::Caption kErrorDisplayCaptions[] = {
    {"ErrorDisplay", 3411}, {"SSFrame2", 3407},    {"SSFrame1(1)", 3409}, {"Command1(0)", 3408},
    {"Command1(1)", 3406},  {"Command1(2)", 3410}, {"Command1(3)", 2363},
};

constexpr qint64 kRed = 255;
// A count rather than a flag: reject deletes a window later, so a new one can be constructed
// before the old one's destructor runs.
int g_shown = 0;

} // namespace

bool ErrorDisplay::shown() {
    return g_shown > 0;
}

ErrorDisplay::ErrorDisplay(SheetContext &sheets, ValidationMessages messages,
                           const QList<ValidationRow> &rows, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sheets(sheets), m_messages(std::move(messages)) {
    setObjectName(QStringLiteral("ErrorDisplay"));
    SSFrame2 = new QGroupBox(this);
    SSFrame2->setObjectName(QStringLiteral("SSFrame2"));
    ErrorOutline = new QTreeWidget(SSFrame2);
    ErrorOutline->setObjectName(QStringLiteral("ErrorOutline"));
    ErrorOutline->setHeaderHidden(true);
    ErrorOutline->setMinimumSize(320, 220);
    SSFrame1_1 = new QGroupBox(this);
    SSFrame1_1->setObjectName(QStringLiteral("SSFrame1(1)"));
    ErrorShortText = new QPlainTextEdit(SSFrame1_1);
    ErrorShortText->setObjectName(QStringLiteral("ErrorShortText"));
    ErrorShortText->setReadOnly(true);
    ErrorShortText->setMaximumHeight(90);
    ErrorShortText->installEventFilter(this);
    // No layout is passed because the four buttons go to different places: 0 under the outline, 2
    // under the message text, 1 and 3 at the foot.
    for (int i = 0; i < 4; ++i)
        Command1[std::size_t(i)] =
            addCommandButton(this, i, nullptr, u"ERRORDISPLAY", [this](int index) { Command1_Click(index); });
    auto *outline = new QVBoxLayout(SSFrame2);
    outline->addWidget(ErrorOutline);
    outline->addWidget(Command1[0], 0, Qt::AlignLeft);
    auto *description = new QVBoxLayout(SSFrame1_1);
    description->addWidget(ErrorShortText);
    description->addWidget(Command1[2], 0, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[1]);
    buttons->addWidget(Command1[3]);
    auto *column = new QVBoxLayout(this);
    column->addWidget(SSFrame2, 1);
    column->addWidget(SSFrame1_1);
    column->addLayout(buttons);

    // The outline: message rows, each with its device rows below.
    QTreeWidgetItem *heading = nullptr;
    for (const ValidationRow &row : rows) {
        // A row of indent 1 starts a new heading and later rows hang below it. A deeper row that
        // comes before any heading goes to the top level, but does not become a heading itself.
        auto *item =
            row.indent == 1 || !heading ? new QTreeWidgetItem(ErrorOutline) : new QTreeWidgetItem(heading);
        item->setText(0, row.text);
        // The click handler finds its message from these two roles: the packed number here and the
        // indent in the next one.
        item->setData(0, Qt::UserRole, row.ItemData);
        item->setData(0, Qt::UserRole + 1, row.indent);
        if (row.indent == 1)
            heading = item;
    }
    ErrorOutline->expandAll();
    connect(ErrorOutline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) {
        kv::RunTraced({u"ERRORDISPLAY", u"+ErrorOutline_Click"}, [&] { ErrorOutline_Click(row); });
    });
    // Covers moves by keyboard, which send no itemClicked. A mouse click on a new row can send
    // both signals, so ErrorOutline_Click must bear being run twice for one row. The row is null
    // when no item is current any more.
    connect(ErrorOutline, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *row) {
        if (row)
            kv::RunTraced({u"ERRORDISPLAY", u"+ErrorOutline_Click"}, [&] { ErrorOutline_Click(row); });
    });

    // Load.
    ++g_shown;
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kErrorDisplayCaptions);
    m_sheets.model.shell.ShowStatusMessage(kv::LoadResText(3405));
    m_sheets.model.states.SetState(ST_Validation);
    frmSheet = m_sheets.currentDrawingForm;
    intSheetWindowState = frmSheet ? frmSheet->windowState() : Qt::WindowNoState;
    // Stays null without a drawing or sheet window; HighlightOne then returns without colouring
    // anything.
    objDesignSheet = frmSheet && frmSheet->SheetWindow ? frmSheet->SheetWindow->DesignSheet() : nullptr;
    adjustSize();
    // Without a restored position the window goes to the right edge, its bottom at 90% of the
    // screen height: on a 1920 by 1000 screen a 600 by 400 window lands at 1320, 500.
    if (!kv::RestoreFormPosition(*this, false))
        if (const QScreen *s = screen()) {
            const QRect area = s->geometry();
            move(area.width() - frameGeometry().width(), int(0.9 * area.height()) - frameGeometry().height());
        }
    if (ErrorOutline->topLevelItemCount() > 0) {
        // Keeps setCurrentItem from running the click handler here; showEvent does that on the
        // first show.
        const QSignalBlocker quiet(ErrorOutline);
        ErrorOutline->setCurrentItem(ErrorOutline->topLevelItem(0));
        ErrorShortText->setPlainText(m_messages.messages.value(0).strText);
    }
    kv::SetHelpKey(*this, {Command1[1]});
}

// Every message is cleared, not just the last one clicked, because button 0 may have lit them all.
// The named object gets its own call since HighlightDomain returns early for a message without a
// result.
ErrorDisplay::~ErrorDisplay() {
    for (int i = 0; i < m_messages.messages.size(); ++i) {
        HighlightDomain(i, false);
        HighlightOne(m_messages.messages[i].objNamed, false);
    }
    // frmSheet is a QPointer and reads as null if the drawing window was destroyed first.
    if (frmSheet)
        frmSheet->setWindowState(intSheetWindowState);
    kv::SaveFormPosition(*this);
    --g_shown;
    m_sheets.model.shell.ShowStatusMessage(kv::LoadResText(2126));
    m_sheets.model.states.ResetToBaseState();
    if (QWidget *main = m_sheets.model.shell.mainWindow())
        main->activateWindow();
}

void ErrorDisplay::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only the first show clicks the first row; showing the window again keeps the user's
    // selection.
    if (booFirstActivation) {
        booFirstActivation = false;
        if (QTreeWidgetItem *first = ErrorOutline->topLevelItem(0))
            ErrorOutline_Click(first);
    }
}

bool ErrorDisplay::eventFilter(QObject *watched, QEvent *event) {
    // Focus reaching the read-only text is handed to the Close button; the event itself still goes
    // on to the base class.
    if (watched == ErrorShortText && event->type() == QEvent::FocusIn)
        Command1[3]->setFocus();
    return QDialog::eventFilter(watched, event);
}

// Colours or clears one object on the drawing. Media go through their cMetaMedia, anything else
// through its screen object. Errors of type vb::VbError are logged and swallowed here, so one
// object that cannot be coloured does not stop the loops in HighlightDomain or the destructor.
void ErrorDisplay::HighlightOne(const std::shared_ptr<kvf::FrameworkRecord> &object, bool highlight,
                                std::optional<qint64> color) {
    if (!object) {
        kv::LogTrace(QStringLiteral("HighlightOne: called with no object... why?"));
        return;
    }
    if (!objDesignSheet)
        return;
    if (const auto media = std::dynamic_pointer_cast<kvf::FrameworkMedia>(object)) {
        try {
            cMetaMedia *meta = nullptr;
            QString key;
            // Unreadable extra data counts as an empty key, so the search falls through to
            // GetMediaObject instead of giving up.
            try {
                key = media->ExtraData();
            } catch (const vb::VbError &) {
                key.clear();
            }
            if (!key.isEmpty())
                if (const auto found = objDesignSheet->MetaMedias.Find(key))
                    meta = dynamic_cast<cMetaMedia *>(found->get());
            if (!meta)
                meta = objDesignSheet->GetMediaObject(media);
            // Raised only to reach the catch below, which logs it.
            if (!meta)
                vb::raise(vb::Err::ObjectNotSet);
            meta->Highlight(highlight);
            // A colour is set only when highlighting, and after Highlight; clearing is left to
            // Highlight(false) alone.
            if (color && highlight)
                meta->setColor(vb::Long(*color));
        } catch (const vb::VbError &) {
            kv::LogMessage(QStringLiteral("error highlighting selected media"));
        }
        return;
    }
    try {
        const qint64 colour = color.value_or(m_sheets.model.MediaPalette.lngHighlightColor);
        cScreenObject *item = objDesignSheet->GetScreenObject(object);
        if (!item)
            vb::raise(vb::Err::ObjectNotSet);
        // Clearing sets colour 0 whatever colour was passed.
        item->setColor(highlight ? vb::Long(colour) : 0);
    } catch (const vb::VbError &) {
        kv::LogMessage(QStringLiteral("error highlighting selected object"));
    }
}

// Highlights or clears all devices and media of one message's result. An index out of range is
// ignored.
void ErrorDisplay::HighlightDomain(int index, bool highlight) {
    if (index < 0 || index >= m_messages.messages.size())
        return;
    const ValidationMessage &message = m_messages.messages[index];
    if (!message.objResult)
        return;
    for (int j = 0; j < message.objResult->DeviceCount(); ++j)
        HighlightOne(message.objResult->Devices(j), highlight);
    for (int j = 0; j < message.objResult->MediaCount(); ++j)
        HighlightOne(message.objResult->Media(j), highlight);
    // Comes last so that the named object ends up red even when it is also among the devices or
    // media above.
    if (message.objNamed)
        HighlightOne(message.objNamed, highlight, kRed);
}

void ErrorDisplay::ErrorOutline_Click(QTreeWidgetItem *row) {
    kv::LogTrace(QStringLiteral("entering ErrorOutline_Click"));
    try {
        const int data = row->data(0, Qt::UserRole).toInt();
        const bool deviceRow = row->data(0, Qt::UserRole + 1).toInt() == 2;
        // A device row packs two numbers: 2003 is device 2 (2003 / 1000) of message 3 (2003 %
        // 1000). This holds only for message indexes below 1000. A message row holds the plain
        // index.
        const int index = deviceRow ? data % 1000 : data;
        if (index >= 0 && index < m_messages.messages.size()) {
            const ValidationMessage &message = m_messages.messages[index];
            if (deviceRow) {
                // Clears the whole message first, so that just the chosen device stays lit, along
                // with the named object coloured again below.
                HighlightDomain(index, false);
                if (message.objResult)
                    HighlightOne(message.objResult->Devices(data / 1000), true);
            } else {
                ErrorShortText->setPlainText(message.strText);
                lngHelpContext = ValidationMessageNumber(message.strText);
                // Number 0 means the message has no rule to look up, so the rule help button is
                // disabled.
                Command1[2]->setEnabled(lngHelpContext != 0);
                if (intLastHighlighted != index)
                    HighlightDomain(intLastHighlighted, false);
                HighlightDomain(index, true);
                intLastHighlighted = index;
            }
            // Needed for both kinds of row: the device branch has just cleared the named object,
            // and HighlightDomain skips it when the message has no result.
            if (message.objNamed)
                HighlightOne(message.objNamed, true, kRed);
        }
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("ErrorOutline_Click encountered error %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
    }
    kv::LogTrace(QStringLiteral("leaving ErrorOutline_Click"));
}

void ErrorDisplay::Command1_Click(int Index) {
    switch (Index) {
    case 0:
        for (int i = 0; i < m_messages.messages.size(); ++i)
            HighlightDomain(i, true);
        break;
    case 1:
        kv::OpenHelp(kv::Help::ValidationResults, this);
        break;
    case 2:
        kv::ShowRulesHelp(lngHelpContext, this);
        break;
    default:
        reject();
        break;
    }
}

// Deletion is deferred because this can run inside the click of a button the window owns. The
// window must therefore be created with new, not on the stack.
void ErrorDisplay::reject() {
    QDialog::reject();
    deleteLater();
}

} // namespace kvdesign
