// frmLayout.cpp - the item label layout dialog: loading an item, its fields, Apply Default
// and Make Default.
#include "design/dialogs/frmLayout.h"

#include "design/model/ItemActual.h"
#include "design/model/ItemKind.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Image.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace kvdesign {

// The base class supplies the label editing and its body. This constructor adds the parts that
// belong to an item: identifier and type, picture size, and the two default buttons.
frmLayout::frmLayout(cPropertyName &catalogue, QWidget *parent)
    : LabelLayoutDialog(catalogue, LabelLayoutBody::Kind::Item, QStringLiteral("frmLayout"), parent) {
    setWindowTitle(kv::LoadResText(2469));
    LabelLayoutBody &b = *body();

    framIdent = new QGroupBox(kv::LoadResText(2452), b.picMain);
    framIdent->setObjectName(QStringLiteral("framIdent"));
    auto *ident = new QVBoxLayout(framIdent);
    txtIdent = new QLineEdit(framIdent);
    txtIdent->setObjectName(QStringLiteral("txtIdent"));
    txtType = new QLineEdit(framIdent);
    txtType->setObjectName(QStringLiteral("txtType"));
    ident->addWidget(txtIdent);
    ident->addWidget(txtType);
    // Watched so that eventFilter can select the whole text when either box gets the focus.
    for (QLineEdit *box : {txtIdent, txtType})
        box->installEventFilter(this);
    b.sideColumn->addWidget(framIdent);

    FramPicSize = new QGroupBox(kv::LoadResText(2453), b.picMain);
    FramPicSize->setObjectName(QStringLiteral("FramPicSize"));
    auto *size = new QHBoxLayout(FramPicSize);
    Slider1 = new QSlider(Qt::Horizontal, FramPicSize);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // The range and the step of 5 go together with Slider1_Change, which accepts multiples of 5
    // only; both ends of the range must stay multiples of 5.
    Slider1->setRange(50, 100);
    Slider1->setSingleStep(5);
    Slider1->setPageStep(10);
    Slider1->setTickPosition(QSlider::NoTicks);
    lblPicSize = new QLabel(FramPicSize);
    lblPicSize->setObjectName(QStringLiteral("lblPicSize"));
    // Wide enough for the longest text the label can show, so that the slider does not change its
    // width between 95% and 100%.
    lblPicSize->setMinimumWidth(lblPicSize->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    size->addWidget(Slider1);
    size->addWidget(lblPicSize);
    // Hidden until setActiveDevice loads an offpage connector, the one kind that uses the picture
    // size.
    FramPicSize->hide();
    b.sideColumn->addWidget(FramPicSize);
    b.sideColumn->addStretch();
    // Connected only after the range is set and lblPicSize exists. setRange lifts the slider from
    // 0 to 50, and the handler would otherwise run without its label.
    connect(Slider1, &QSlider::valueChanged, this, [this] {
        kv::RunTraced({u"FRMLAYOUT", u"+Slider1_Change"}, [&] { Slider1_Change(); });
    });

    Frame3 = new QGroupBox(b.picMain);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *defaults = new QVBoxLayout(Frame3);
    // The index is what Command3_Click receives: 0 applies the default list to the preview, 1
    // makes the preview's labels the default.
    const int texts[2] = {2436, 2437};
    for (int i = 0; i < 2; ++i) {
        Command3[size_t(i)] = new QPushButton(kv::LoadResText(texts[i]), Frame3);
        Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
        // Keeps Enter in one of the text boxes from pressing these buttons.
        Command3[size_t(i)]->setAutoDefault(false);
        defaults->addWidget(Command3[size_t(i)]);
        connect(Command3[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMLAYOUT", u"+Command3_Click"}, [&] { Command3_Click(i); });
        });
    }
    b.optionsRow->addWidget(Frame3);
}

frmLayout::~frmLayout() = default;

bool frmLayout::originalAspect() const {
    return body()->chkDevice1->isChecked();
}

// Gives 0 when no item is loaded; defaultList would then fall through to the device list.
vb::Long frmLayout::kindOf() const {
    return m_item ? m_item->intType() : 0;
}

// Loads the item's picture, kind and side fields. The dialog keeps a plain pointer and does not
// own the item, so the item must outlive its use here. Null only clears the pointer and leaves the
// controls as they were.
void frmLayout::setActiveDevice(cScreenObject *item) {
    m_item = item;
    if (!item)
        return;
    // An item whose control is not an Image gets an empty picture.
    auto *picture = dynamic_cast<controls::Image *>(item->Control());
    preview().imgActiveDvc->setPicture(picture ? picture->Picture() : QImage());
    const vb::Long kind = item->intType();
    body()->fieldKind = kind;
    ItemActual *actual = item->objActual();
    // An item without an actual object yields empty texts, so the boxes below are cleared and do
    // not keep the values of the item before.
    const auto member = [&](const char *name) {
        return actual ? actual->Member(QLatin1String(name)).toString() : QString();
    };
    if (kind == sotOffpage) {
        setWindowTitle(kv::LoadResText(2220));
        framIdent->hide();
        FramPicSize->show();
        // A stored size outside the slider's range or steps is brought within them first.
        const int stored = labellines::pictureSizeStep(kv::settings().offpageConnectorSize);
        Slider1->setValue(stored);
        // Called directly because setValue gives no signal when the value does not change. A
        // stored 50 on a new slider already standing at 50 would leave the percentage label empty.
        Slider1_Change();
        return;
    }
    // Both frames are set on each load, so that the dialog can go from an offpage connector to
    // another kind and back.
    FramPicSize->hide();
    framIdent->show();
    txtIdent->setText(member("deviceIdentifier"));
    if (kind == sotCollection) {
        setWindowTitle(kv::LoadResText(2221));
        txtType->setEnabled(true);
        txtType->show();
        txtType->setText(member("DeviceCategory"));
    } else {
        setWindowTitle(kv::LoadResText(2213));
        txtType->setEnabled(false);
        txtType->hide(); // the frame ends where the type box begins
    }
}

void frmLayout::fillPreview() {
    if (!m_item)
        return;
    const vb::Single zoom = m_item->zoomFactor();
    // The labels on the sheet carry the zoom, and this factor takes it out: a zoom of 2 gives 0.5.
    // A zoom of zero or less counts as 1, which also avoids dividing by zero.
    const float scale = zoom > 0 ? 1.0f / zoom : 1.0f;
    for (const std::shared_ptr<ItemLabel> &label : m_item->Labels)
        if (const auto *source = dynamic_cast<const cLabel *>(label.get()))
            preview().populateDeviceLabels(*source, scale);
    body()->updateNewLabel();
}

// Writes the side fields back: identifier and type to the item, but the picture size to the
// settings, as it is one value for all offpage connectors.
void frmLayout::beforeResults() {
    if (!m_item)
        return;
    const vb::Long kind = kindOf();
    if (kind == sotOffpage) {
        kv::settings().offpageConnectorSize = Slider1->value();
        return;
    }
    if (ItemActual *actual = m_item->objActual()) {
        actual->SetMember(QStringLiteral("deviceIdentifier"), txtIdent->text());
        if (kind == sotCollection)
            actual->SetMember(QStringLiteral("DeviceCategory"), txtType->text());
    }
}

void frmLayout::Slider1_Change() {
    const int value = Slider1->value();
    if (value % 5 != 0) {
        // Setting the value signals again, so this method re-enters itself until a multiple of 5
        // is reached: 52 goes to 53, 54 and 55, and only the call at 55 writes the label. The
        // maximum of 100 is a multiple of 5, so the climb ends.
        Slider1->setValue(std::min(value + 1, Slider1->maximum())); // climbs to the next step
        return;
    }
    lblPicSize->setText(QString::number(value) + u'%');
}

QString frmLayout::defaultList() const {
    switch (kindOf()) {
    case sotCollection:
        return kv::settings().defaultCollectionLabel;
    case sotOffpage:
        return kv::GetOffpageLabelString();
    default:
        return kv::settings().defaultDeviceLabel;
    }
}

void frmLayout::Command3_Click(int Index) {
    if (!m_item)
        return;
    if (Index == 0) {
        // No label may stay active while the default list is applied to the preview's labels.
        body()->ActiveLabel(nullptr);
        preview().catalogue().applyLabelList(preview(), defaultList());
        // The lists hold unzoomed sizes: shown as on the sheet, written as stored.
        const vb::Single zoom = m_item->zoomFactor() > 0 ? m_item->zoomFactor() : 1;
        for (cLabel *label : preview().labels()) {
            // With a stored size of 8 and a zoom of 1.5 the label shows 12, and the serial scale
            // of 1/1.5 brings it back to 8 when the list is written.
            label->setFontSize(label->FontSize() * zoom);
            label->setSerialScale(1 / zoom);
            // Comes after the new font size, so that the label is placed with the size it is shown
            // in.
            label->MoveIntoPosition();
        }
        body()->updateNewLabel();
        return;
    }
    const vb::Long kind = kindOf();
    // Without a question handler the result is the same as a cancelled question: nothing is
    // changed.
    const std::optional<int> apply = askDefaultOptions ? askDefaultOptions(int(kind)) : std::nullopt;
    if (!apply)
        return;
    // Taken once from the preview, so the new default and the existing items receive the same
    // list.
    const QString list = preview().catalogue().SerializeLabels(preview());
    // The two bits are independent: 1 stores the default, 2 updates the open items, and 3 does
    // both in that order.
    if (*apply & 1) {
        if (kind == sotCollection)
            kv::settings().defaultCollectionLabel = list;
        else if (kind == sotOffpage)
            kv::SetOffpageLabelString(list);
        else
            kv::settings().defaultDeviceLabel = list;
    }
    if ((*apply & 2) && forEachOpenItem) {
        const auto matches = [kind](vb::Long other) {
            // Devices and combined devices share one default list, so a change made from either
            // kind reaches both. Other kinds match only themselves.
            if (kind == sotDevice || kind == sotAggie)
                return other == sotDevice || other == sotAggie;
            return other == kind;
        };
        cPropertyName &catalogue = preview().catalogue();
        forEachOpenItem([&](cScreenObject &item) {
            // Font size changes are allowed only around the call that passes the list to the item,
            // and are switched off again before the next item.
            item.FontSizeChangeEnabled = true;
            if (matches(item.intType()))
                catalogue.SerializeLabels(item, list);
            item.FontSizeChangeEnabled = false;
        });
    }
}

bool frmLayout::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == txtIdent || watched == txtType) && event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The selection waits until the current event is done, because the mouse click that
        // brought the focus would otherwise place the cursor and clear it. With the box as context
        // the call is dropped if the box is gone.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    // The event is passed on and not swallowed, so the box still handles its focus as usual.
    return LabelLayoutDialog::eventFilter(watched, event);
}

} // namespace kvdesign
