// Tests of labels on a real sheet window with the property-name catalogue installed:
// devices placed by the window's factories show the default device labels, labels follow
// the window's zoom, and free texts are made on the form and kept in the design.
#include "SheetFixture.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"

namespace kvsheettest {

// Installs a real property-name catalogue in place of the base fixture's fake labels, then drives
// the window's factories, its zoom and its free texts. Each test compares what the label control
// shows with the label string or record the design keeps, so a change in either direction is
// caught. The catalogue must be in the model before SetUp opens the design and out of it before
// the base destructor unloads the designs.
class SheetLabels : public OpenSheetTest {
protected:
    SheetLabels() {
        catalogue.install(model);
        kv::settings().defaultDeviceLabel = kDefault;
    }
    // Runs before the catalogue member is destroyed, whereas the base destructor unloads the
    // designs after it is gone. The model therefore has to point back at the fake labels, and hold
    // no free-text factory, by the end of this body.
    ~SheetLabels() override {
        model.labels = &labels;
        model.newFreeText = nullptr;
    }

    // The cast is unchecked: it holds only for labels made while the catalogue is installed.
    // Collections count from 1, so an item needs at least one label.
    static cLabel &labelOf(cScreenObject &item) { return static_cast<cLabel &>(*item.Labels.Item(1)); }
    static QString identifierOf(cScreenObject &item) {
        return item.objActual()->Member(QStringLiteral("deviceIdentifier")).toString();
    }

    const QString kDefault = QStringLiteral("2:<0>%N<1>[Arial; S=9 CENTER D=2 B=16777215 F=0]~");
    cPropertyName catalogue;
};

TEST_F(SheetLabels, DevicesPlacedByEveryFactoryShowTheDefaultLabels) {
    auto palette = newDesign();
    cScreenObject *source = addDevice(*palette->TopSheet(), "CRV-H824", 1000, 1000);
    ASSERT_NE(source, nullptr);
    struct Case {
        const char *factory;
        std::function<cScreenObject *()> place;
    } cases[] = {
        {"AddNewDeviceByRowID", [&] { return top->AddNewDeviceByRowID(1, 3000, 3000); }},
        {"AddNewDevice", [&] { return addDevice(*top, "CRV-R200", 6000, 3000); }},
        {"NewDeviceFromPalette", [&] { return top->NewDeviceFromPalette(*source, 3000, 6000); }},
    };
    // The cases are lambdas, so each device is made only when its turn comes and a failure is
    // reported under its factory's name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.factory);
        cScreenObject *item = c.place();
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Labels.Count(), 1);
        cLabel &label = labelOf(*item);
        EXPECT_EQ(item->SerialString(), kDefault);
        // Serializing the live label has to give back the very string it was built from.
        EXPECT_EQ(catalogue.SerializeLabels(*item), kDefault);
        const QString name = item->objActual()->Member(QStringLiteral("DeviceName")).toString();
        EXPECT_EQ(label.Caption(), identifierOf(*item) + QStringLiteral("\r\n") + name);
        EXPECT_EQ(label.FontSize(), 9);
        EXPECT_TRUE(label.Control()->Visible());
        EXPECT_EQ(label.Control()->Tag(), item->ID);
        // Above the item, centred, two pixels away.
        EXPECT_DOUBLE_EQ(label.Top() + label.Height() + 30, item->Top());
        EXPECT_DOUBLE_EQ(label.Left() + label.Width() / 2, item->Left() + item->Width() / 2);
        EXPECT_EQ(static_cast<cSurrogateDevice *>(item->objActual())
                      ->KFWDevice()
                      ->GetProperty(QStringLiteral("LabelString")),
                  kDefault);
    }
    // A new identifier shows at once.
    cScreenObject *first = top->ScreenObjects.Item(1).get();
    // Item 1 is the device AddNewDeviceByRowID placed, as that case ran first. Setting the member
    // alone must renew the caption.
    first->objActual()->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Core"));
    EXPECT_TRUE(labelOf(*first).Caption().startsWith(QStringLiteral("Core\r\n")));
}

TEST_F(SheetLabels, LabelsFollowTheWindowsZoom) {
    // Zoomed before the device is placed, so the label has to be created at the zoomed size: 9
    // points times 2 is 18.
    form->setSngZoomFactor(2);
    cScreenObject *item = addDevice(*top, "CRV-H812", 3000, 3000);
    ASSERT_NE(item, nullptr);
    cLabel &label = labelOf(*item);
    EXPECT_EQ(label.FontSize(), 18);
    EXPECT_EQ(label.labelControl()->Font().pointSizeF(), 18);
    // The gap is 2 pixels of 15 twips, 30 in all, and does not grow with the zoom.
    EXPECT_DOUBLE_EQ(label.Top() + label.Height() + 30, item->Top());
    form->setSngZoomFactor(1);
    EXPECT_EQ(label.FontSize(), 9);
    EXPECT_DOUBLE_EQ(label.Top() + label.Height() + 30, item->Top());
    // The string keeps the unzoomed S=9, otherwise saving at another zoom would change the label's
    // size.
    EXPECT_EQ(catalogue.SerializeLabels(*item), kDefault);
    form->setSngZoomFactor(0.4f);
    // 9 points at 0.4 is 3.6: the font keeps its fraction and is not rounded to whole points.
    EXPECT_FLOAT_EQ(label.labelControl()->Font().pointSizeF(), 3.6f);
    EXPECT_EQ(catalogue.SerializeLabels(*item), kDefault);
}

TEST_F(SheetLabels, AFreeTextIsALabelOfTheFormKeptInTheDesign) {
    std::shared_ptr<cScreenObject> text = top->NewLabel();
    auto &label = static_cast<cLabel &>(*text->objActual());
    ASSERT_NE(label.labelControl(), nullptr);
    EXPECT_EQ(label.labelControl()->array(), form->lblLocked);
    EXPECT_EQ(text->ID, label.Control()->Key());
    EXPECT_EQ(top->ScreenObjects.Item(text->ID), text);
    label.labelControl()->setCaption(QStringLiteral("Patch panel"));
    text->Move({1200, 800});
    EXPECT_EQ(label.KFWDevice(), nullptr); // a move only writes to a record it has
    // Save creates the record and writes the control's present state, so the caption and the
    // position set while there was no record still reach it.
    label.Save();
    const kvf::ForeignObjectPtr record = label.KFWDevice();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetProperty(QStringLiteral("Caption")), QStringLiteral("Patch panel"));
    EXPECT_EQ(record->GetProperty(QStringLiteral("Type")), QStringLiteral("-2"));
    EXPECT_EQ(record->GetProperty(QStringLiteral("Left")), QStringLiteral("1200"));
    EXPECT_EQ(record->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));
    EXPECT_EQ(design->KFWDrawies->FindByID(record->ID()), record);
}

} // namespace kvsheettest
