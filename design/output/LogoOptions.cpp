// LogoOptions.cpp - the Logo Preview dialog over LogoOptionsLogic.
#include "design/output/LogoOptions.h"

#include "foundation/FileDialog.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/print/PreviewView.h"
#include "platform/win/ScreenTwips.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// The names are the objectNames given in the constructor, so a control renamed there must be
// renamed here too. Frame1 is not in the table; its title is set in the constructor.
constexpr kv::Caption kLogoCaptions[] = {
    {"LogoOptions", 3619}, {"Command1(3)", 3614}, {"Command1(2)", 3615},
    {"Command1(1)", 3616}, {"Command1(0)", 3617}, {"Frame2", 3618},
};

// The page view's desk above and below the page, with a pixel to spare.
constexpr int kSampleDesk = 2 * 12 + 2;

// Gives names such as "Command1(2)", spelled as in the caption table.
QString arrayName(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

// The string table's filter ("description|patterns|...", patterns separated by "; ") as
// the file dialog reads it.
QString dialogFilter(const QString &tableFilter) {
    // "Pictures (*.bmp; *.gif)|*.bmp; *.gif" becomes "Pictures (*.bmp *.gif)": the description is
    // cut at its bracket and the patterns are joined by spaces, as Qt expects. A last part without
    // a partner is dropped.
    const QStringList parts = tableFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').simplified();
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(), patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> askForFile(QWidget *parent, const QString &title, const QString &filter) {
    kv::FileDialog dialog(parent, title, {}, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // value(0) gives an empty string for an empty list, so an accepted dialog without a file
    // counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().value(0).isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().value(0);
}

} // namespace

// Builds the controls and their connections first and runs Form_Load last, since that fills and
// measures them. An empty chooser is replaced by askForFile, so another one can be passed in to
// choose the file without a dialog.
LogoOptions::LogoOptions(PrintContext &context, const PageSetupTexts *pageSetup, QWidget *parent,
                         FileChooser CommonDialog1)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_logic(context, pageSetup), m_chooseFile(CommonDialog1 ? std::move(CommonDialog1) : askForFile) {
    setObjectName(QStringLiteral("LogoOptions"));
    setModal(true);
    Frame1 = new QGroupBox(QStringLiteral("Sample Page"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Picture1 = new QWidget(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(kv::TwipsSize(3600, 4200));
    vsPrinter1 = new print::PreviewView(Picture1);
    vsPrinter1->setObjectName(QStringLiteral("vsPrinter1"));
    vsPrinter1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsPrinter1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsPrinter1->setFrameShape(QFrame::NoFrame);
    (new QVBoxLayout(Frame1))->addWidget(Picture1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    (new QVBoxLayout(Frame2))->addWidget(Text1);

    auto *side = new QVBoxLayout;
    side->addWidget(Frame2);
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(arrayName("Command1", i));
        // Otherwise Enter in the size box would press one of the buttons and could close the
        // dialog.
        button->setAutoDefault(false);
        Command1[std::size_t(i)] = button;
        side->addWidget(button);
        // The index is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"LOGOOPTS", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    side->addStretch();
    auto *whole = new QHBoxLayout(this);
    whole->addWidget(Frame1);
    whole->addLayout(side);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // The size is checked when the box loses the focus, as a button press takes it.
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        kv::RunTraced({u"LOGOOPTS", u"+Text1_LostFocus"}, [&] { Text1_LostFocus(); });
    });
    kv::RunTraced({u"LOGOOPTS", u"+Form_Load"}, [&] { Form_Load(); });
}

LogoOptions::~LogoOptions() = default;

void LogoOptions::initLogoOptionsCaptions_() {
    kv::SetCaptions(*this, kLogoCaptions);
}

// Font and captions come before adjustSize because they change the size needed, and the position
// follows once the size is known. Text1 must be filled before RefreshLayout, which reads the box
// back into the logic and would otherwise replace the loaded size with empty text.
void LogoOptions::Form_Load() {
    kv::ApplyDialogFont(*this, true);
    initLogoOptionsCaptions_();
    adjustSize();
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOnScreen(this);
    m_logic.load();
    Text1->setText(m_logic.sizeText);
    placeSample();
    RefreshLayout();
}

void LogoOptions::placeSample() {
    print::PrintSurface &sample = vsPrinter1->surface();
    if (!sample.hasPrinter() && !sample.usePrinter())
        sample.usePdfFile({}); // the sample is never printed; it needs a page size only
    // A page without a size would lead to a division by zero below, so the control is then left as
    // it is.
    const double pageWidth = sample.pageWidth(), pageHeight = sample.pageHeight();
    if (pageWidth <= 0 || pageHeight <= 0)
        return;
    const QSize room = Picture1->size();
    // The height is given and the width follows the page: in a room of 240 by 280 pixels, a page
    // of 12240 by 15840 twips gets a width of 216 and starts at 12.
    const int width = std::max(1, int(room.height() * pageWidth / pageHeight));
    vsPrinter1->setGeometry((room.width() - width) / 2, 0, width, room.height());
    // The whole page fits the control within the view's desk around it: its height in
    // screen pixels at 100 per cent.
    const double fullHeight = pageHeight / win::TwipsPerPixelY();
    // With the same page at 15 twips per pixel, fullHeight is 1056; 280 less the desk of 26 leaves
    // 254 pixels, a zoom of about 24 per cent.
    sample.setZoom(100.0 * std::max(1, room.height() - kSampleDesk) / fullHeight);
}

// Takes the size from the box as it stands, without the check of Text1_LostFocus, then has the
// logic draw on the sample surface and asks the view to repaint.
void LogoOptions::RefreshLayout() {
    m_logic.sizeText = Text1->text();
    m_logic.RefreshLayout(vsPrinter1->surface());
    vsPrinter1->viewport()->update();
}

// Also runs on Enter, for which editingFinished fires too. The box is written back after sizeLeft
// so that it shows the text the logic holds, which RefreshLayout then reads again.
void LogoOptions::Text1_LostFocus() {
    m_logic.sizeText = Text1->text();
    m_logic.sizeLeft();
    Text1->setText(m_logic.sizeText);
    RefreshLayout();
}

void LogoOptions::Command1_Click(int Index) {
    switch (Index) {
    case 0: {
        const std::optional<QString> chosen =
            m_chooseFile(this, kv::GetResString(3608), dialogFilter(kv::GetResString(3609)));
        // A cancelled choice changes nothing, and a refused file brings up the logic's message.
        // The sample is drawn again in either case.
        if (chosen && !m_logic.chooseFile(*chosen))
            kv::MsgBox(m_logic.refusal);
        RefreshLayout();
        break;
    }
    case 2:
        // The text is copied once more because a direct call of this method does not take the
        // focus from the box. The logic accepts before the dialog closes.
        m_logic.sizeText = Text1->text();
        m_logic.accept();
        accept();
        break;
    case 3:
        // Closes without calling the logic's accept, which is what leaves the settings as they
        // were.
        reject();
        break;
    default:
        // Refresh has no work of its own: the size box refreshes as it loses the focus.
        break;
    }
}

// The flag lets the position be saved once only, even if done is called again.
void LogoOptions::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    kv::SaveFormPosition(*this);
}

void LogoOptions::done(int result) {
    // Saved before QDialog::done hides the window, while it still stands where the user left it.
    kv::RunTraced({u"LOGOOPTS", u"+Form_Unload"}, [&] { Form_Unload(); });
    QDialog::done(result);
}

// A new size calls for a new place and zoom of the sample; the layout on it is not drawn again
// here.
void LogoOptions::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    placeSample();
}

} // namespace kvdesign
