/*
 * Builds the dialog in code, fills its two boxes with the captions the palette shows for the item,
 * and on OK writes both texts to the item's actual object. The item is held by reference and must
 * outlive the dialog. Captions on the palette are not redrawn here; the caller does that once the
 * dialog has closed.
 */
#include "design/palettes/frmPalDvcRename.h"

#include "design/model/ItemActual.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/palettes/cDevicePalette.h"
#include "foundation/Fonts.h"
#include "foundation/FormPosition.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/pictures/Picture.h"
#include "platform/win/ScreenTwips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvdesign {

namespace {
constexpr int kTypedLength = 20; // characters a user may type into either box
}

frmPalDvcRename::frmPalDvcRename(cScreenObject &item, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dvc(item) {
    setObjectName(QStringLiteral("frmPalDvcRename"));
    setWindowTitle(kv::GetResString(3031));
    kv::ApplyDialogFont(*this, true);
    auto *layout = new QVBoxLayout(this);
    const QString shown[2] = {cDevicePalette::upperCaption(dvc), cDevicePalette::lowerCaption(dvc)};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        // A longer name the device has already is shown whole and kept when not edited;
        // only typing is limited.
        Text1[i]->setText(shown[i]);
        // A name of 27 characters gives a limit of 27, one of 5 gives 20, so setting the limit
        // cuts nothing.
        Text1[i]->setMaxLength(std::max<int>(kTypedLength, int(shown[i].size())));
        Text1[i]->installEventFilter(this);
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    // 480 twips, 32 pixels at 15 twips per pixel. The label keeps this size even without a
    // picture.
    const int side = 480 / win::TwipsPerPixelX();
    if (dvc.ItemPicture() && !dvc.ItemPicture()->Picture().isNull()) {
        const QImage shown = dvc.ItemPicture()->Picture().image();
        Image1->setPixmap(QPixmap::fromImage(
            pictures::ScaledInOwnColours(shown, shown.size().scaled(side, side, Qt::KeepAspectRatio))));
    }
    Image1->setFixedSize(side, side);
    layout->addWidget(Text1[0]);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(Text1[1]);
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(i == 0 ? kv::GetResString(3030) : kv::GetResString(2004), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"PALDVCRN", u"+Command1_Click"}, [this, i] { Command1_Click(i); });
        });
        buttons->addWidget(Command1[i]);
    }
    // Enter presses this button.
    Command1[0]->setDefault(true);
    layout->addLayout(buttons);
    setFixedSize(2130 / win::TwipsPerPixelX(), 1815 / win::TwipsPerPixelY());
    // Without a stored position to restore, the dialog is centred.
    if (!kv::RestoreFormPosition(*this, false))
        kv::CenterOverMDI(this);
}

// OK writes both texts even if they were not edited. An item without an actual object is accepted
// with nothing written.
void frmPalDvcRename::Command1_Click(int index) {
    if (index == 0) {
        if (ItemActual *actual = dvc.objActual()) {
            actual->SetMember(QStringLiteral("deviceIdentifier"), Text1[0]->text());
            actual->SetMember(QStringLiteral("AlternateIdentifier"), Text1[1]->text());
        }
        accept();
    } else {
        reject();
    }
}

bool frmPalDvcRename::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit *box : Text1)
            if (watched == box)
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
