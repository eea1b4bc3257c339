#include "FrameworkFixture.h"

#include <QImage>

using namespace kvf;
using kvftest::errorOf;

namespace {

class CollectionTransfer : public kvftest::FrameworkTest {
protected:
    // A design: top sheet 1 with a device, collection 2 (in 1) with a device, an
    // aggregate whose primary device is that one, a media, a child media and a picture,
    // and collection 3 nested in 2.
    SheetPtr makeDesign() {
        SheetPtr sheet = framework.NewSheet();
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const int icon = sheet->StorePicture(picture);
        for (int i = 1; i <= 3; ++i) {
            CollectionRecordPtr window = sheet->CollectionSet().Create();
            window->SetProperty(QStringLiteral("SheetKey"), QString::number(window->ID()));
            if (i > 1)
                window->SetProperty(QStringLiteral("CollectionKey"), QString::number(window->ID() - 1));
            window->SetProperty(QStringLiteral("SheetTitle"), QStringLiteral("Window %1").arg(i));
        }
        DevicePtr top = sheet->DeviceSet().Create();
        top->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("1"));
        DevicePtr inner = sheet->DeviceSet().Create();
        inner->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("2"));
        inner->SetProperty(QStringLiteral("DisplayIcon"), QString::number(icon));
        inner->SetField(QStringLiteral("LabelTop"), QStringLiteral("inner device"));
        AggregatePtr aggregate = sheet->AggregateSet().Create();
        aggregate->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("3"));
        aggregate->SetProperty(QStringLiteral("PrimaryDevice"), QString::number(inner->ID()));
        MediaPtr media = sheet->MediaSet().Create();
        media->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("2"));
        ForeignObjectPtr child =
            sheet->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"))
                .Create();
        child->SetProperty(QStringLiteral("CollectionKey"), QStringLiteral("2"));
        child->SetProperty(QStringLiteral("MediaID"), QString::number(media->ID()));
        return sheet;
    }
};

} // namespace

TEST_F(CollectionTransfer, ExportWritesTheWindowAndItsNestedWindowsAsATopSheet) {
    SheetPtr design = makeDesign();
    const QString path = file("part.kds");
    ASSERT_TRUE(design->ExportCollection(path, 2));
    SheetPtr part = framework.OpenSheetFile(path);
    EXPECT_EQ(part->CollectionSet().Count(), 2);
    CollectionRecordPtr top = part->CollectionSet().FindByID(1);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Window 2"));
    EXPECT_EQ(top->GetProperty(QStringLiteral("SheetKey")), QStringLiteral("1"));
    EXPECT_EQ(top->GetProperty(QStringLiteral("CollectionKey")), QString());
    CollectionRecordPtr nested = part->CollectionSet().FindByID(2);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Window 3"));
    EXPECT_EQ(nested->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));
    EXPECT_EQ(part->DeviceSet().Count(), 1); // the top sheet's device stays behind
    EXPECT_EQ(part->DeviceSet().GetFirst()->GetProperty(QStringLiteral("CollectionKey")),
              QStringLiteral("1"));
    EXPECT_EQ(part->AggregateSet().GetFirst()->GetProperty(QStringLiteral("CollectionKey")),
              QStringLiteral("2"));
    EXPECT_EQ(part->MediaSet().Count(), 1);
    EXPECT_EQ(errorOf([&] { design->ExportCollection(file("none.kds"), 42); }).number(), 5);
}

TEST_F(CollectionTransfer, ImportAddsTheOtherSheetWithNewKeysAndReferences) {
    const QString other = file("other.kds");
    {
        SheetPtr source = makeDesign();
        source->SaveSheetAs(other);
    }
    SheetPtr design = makeDesign();
    const int devicesBefore = design->DeviceSet().Count();
    CollectionRecordPtr imported = design->ImportCollection(other);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->ID(), 4); // the first new window key: the seed of the import
    EXPECT_EQ(imported->GetProperty(QStringLiteral("SheetKey")), QStringLiteral("4"));
    EXPECT_EQ(imported->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Window 1"));
    EXPECT_EQ(design->CollectionSet().Count(), 6);
    EXPECT_EQ(design->DeviceSet().Count(), devicesBefore + 2);

    // Every reference follows its object.
    DevicePtr inner;
    for (DevicePtr d = design->DeviceSet().GetFirst(); d; d = design->DeviceSet().GetNext())
        if (d->ID() > 2 && d->Field(QStringLiteral("LabelTop")).toString() == QLatin1String("inner device"))
            inner = d;
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("5"));
    const int icon = inner->GetProperty(QStringLiteral("DisplayIcon")).toInt();
    EXPECT_EQ(icon, 2);
    EXPECT_EQ(design->PictureByIndex(icon).pixelColor(0, 0), QColor(Qt::green));
    AggregatePtr aggregate = design->AggregateSet().FindByID(2);
    ASSERT_TRUE(aggregate);
    EXPECT_EQ(aggregate->GetProperty(QStringLiteral("PrimaryDevice")), QString::number(inner->ID()));
    EXPECT_EQ(aggregate->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("6"));
    KFWForeignTable &children =
        design->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"));
    ForeignObjectPtr child = children.FindByID(2);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetProperty(QStringLiteral("MediaID")), QStringLiteral("2"));
    EXPECT_TRUE(design->DirtySinceCheckpoint());
}

TEST_F(CollectionTransfer, AFailedImportChangesNothing) {
    SheetPtr design = makeDesign();
    design->Checkpoint();
    const struct {
        QString path;
        int number;
    } cases[] = {
        {file("missing.kds"), 53},
        {file("palette.kdp"), 321},
    };
    {
        SheetPtr palette = framework.NewSheet();
        palette->DeviceSet().Create();
        palette->SaveSheetAs(file("palette.kdp"));
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(errorOf([&] { design->ImportCollection(c.path); }).number(), c.number);
    }
    EXPECT_EQ(design->CollectionSet().Count(), 3);
    EXPECT_EQ(design->DeviceSet().Count(), 2);
}
