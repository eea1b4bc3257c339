// MediaFixture.h - what the tests of media share: an open design whose top sheet holds
// devices from the sample database, joined by framework media and drawn as media
// segments the way the sheet window draws a media between two items of one window.
#pragma once

#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/tests/SheetFixture.h"
#include "platform/common/Media.h"
#include "platform/controls/Colors.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Label.h"
#include "platform/framework/KFWCollection.h"

namespace kvsheettest {

class MediaTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
    }

    // A device item centred at (x, y) twips.
    cScreenObject *device(float x, float y) {
        cScreenObject *item = addDevice(*top, "CRV-H824", x, y);
        EXPECT_NE(item, nullptr);
        item->Center(x, y);
        return item;
    }

    static kvf::DevicePtr frameworkDevice(cScreenObject &item) {
        return static_cast<cSurrogateDevice *>(item.objActual())->KFWDevice();
    }

    static kvf::PortPtr freePort(const kvf::DevicePtr &device) {
        for (int i = 0; i < device->GetCountOfEveryPort(); ++i)
            if (!device->AnyPort(i)->IsConnected())
                return device->AnyPort(i);
        return nullptr;
    }

    // A media of type between the two items: realized on ordinary ports, else on new
    // unconfigured ports.
    kvf::MediaPtr join(cScreenObject &a, cScreenObject &b, bool realized = true, int type = 2) {
        const kvf::DevicePtr da = frameworkDevice(a), db = frameworkDevice(b);
        kvf::PortPtr pa, pb;
        if (realized) {
            pa = freePort(da);
            pb = freePort(db);
        } else {
            pa = da->AnyPort(da->AddGreyPort(true) + da->GetAllPortCount());
            pb = db->AnyPort(db->AddGreyPort(true) + db->GetAllPortCount());
        }
        kvf::MediaPtr media = design->KFWMedias->Connect(pa, pb, type, 0);
        media->setUseScaleForLength(true);
        return media;
    }

    // The logical media of a framework media and its segment between a and b on the top
    // sheet, drawn from the node string given.
    cMediaSegment *draw(cScreenObject &a, cScreenObject &b, const kvf::MediaPtr &media,
                        const QString &nodes = QString()) {
        auto meta = std::make_shared<cMetaMedia>(model);
        meta->setKfwMedia(media);
        meta->ID = QString::number(media->ID());
        design->MetaMedias.Add(meta, meta->ID);
        const kvf::ForeignObjectPtr record = design->KFWKiddies->Create();
        record->SetProperty(QStringLiteral("CollectionKey"), top->ID());
        record->SetProperty(QStringLiteral("FreeNodeString"), nodes);
        auto segment = std::make_shared<cMediaSegment>(model, *top);
        segment->setKFWChildMedia(record);
        segment->setID(QString::number(record->RecordKey()));
        const int type = media->MediaTypeIndex();
        segment->setLineStyle(model.MediaPalette.intLineStyle(vb::Integer(type)));
        segment->setLineColor(model.MediaPalette.lngLineColor(vb::Integer(type)));
        segment->NewLine(a, b);
        top->Medias.Add(segment, segment->ID());
        meta->ChildMedias.Add(segment, QStringLiteral("1"));
        segment->Parent = meta.get();
        segment->setNodeString(record->GetProperty(QStringLiteral("FreeNodeString")));
        segment->Redraw(false);
        segment->setHighlight(false);
        return segment.get();
    }

    cMediaSegment *connect(cScreenObject &a, cScreenObject &b, bool realized = true,
                           const QString &nodes = {}) {
        return draw(a, b, join(a, b, realized), nodes);
    }

    // Gives the top sheet a scale: the bar of width twips stands for caption.
    void setScale(const QString &caption, double width, int units = 0) {
        form->lblScale->setCaption(caption);
        form->scaleBox->setWidth(width);
        top->intScaleUnits = vb::Integer(units);
        top->setBooScaleLoaded(true);
    }

    // The centres of the bend images in chain order, in twips.
    static QList<QPointF> bendCentres(const cMediaSegment &segment) {
        QList<QPointF> centres;
        const QStringList values = segment.NodeString().split(u',', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            centres.append(QPointF(values[i].toDouble(), values[i + 1].toDouble()));
        return centres;
    }

    // The chain from the first end, as the line segments link their ends.
    static int chainLength(cMediaSegment &segment) {
        int n = 0;
        std::shared_ptr<cLineSegment> seg = segment.Junctions.Item(QStringLiteral("Start"))->Segment1;
        while (seg && n <= segment.LineSegs.Count()) {
            ++n;
            if (seg->Terminus2() == segment.Terminus2())
                return n;
            const auto next = segment.Junctions.Find(QString::number(seg->Terminus2()->Index()));
            seg = next ? (*next)->Segment2 : nullptr;
        }
        return -1; // broken
    }
};

} // namespace kvsheettest
