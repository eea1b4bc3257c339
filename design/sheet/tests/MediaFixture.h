// MediaFixture.h - what the tests of media share: an open design whose top sheet holds
// devices from the sample database, joined by framework media and drawn as media
// segments (fakes/MediaDrawing.h).
#pragma once

#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/tests/SheetFixture.h"
#include "platform/common/Media.h"
#include "platform/controls/Colors.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Label.h"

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

    static kvf::DevicePtr deviceOf(cScreenObject *item) {
        return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    }
    // The n-th chassis port (from 0) of a device item.
    static kvf::PortPtr chassisPort(cScreenObject *item, int n) { return deviceOf(item)->Ports(n); }
    // A device of the sample database with its identifier, on window.
    cScreenObject *deviceOn(cSheetWindow &window, const char *part, const QString &identifier, float x,
                            float y) {
        cScreenObject *item = addDevice(window, part, x, y);
        EXPECT_NE(item, nullptr);
        deviceOf(item)->SetMember(QStringLiteral("deviceIdentifier"), identifier);
        return item;
    }
    // A collection window below parent, with its item centred at (x, y).
    std::shared_ptr<cSheetWindow> addCollectionWindow(cSheetWindow &parent, const QString &title, float x,
                                                      float y) {
        std::shared_ptr<cSheetWindow> window = design->NewWindow(0);
        window->setParentWindow(&parent);
        parent.CollectionWindows.Add(window, window->ID());
        std::shared_ptr<cScreenObject> item = parent.NewScreenDevice(nullptr, sotCollection);
        auto *surrogate = static_cast<cSurrogateColl *>(item->objActual());
        surrogate->setKFWDevice(window->KFWDevice);
        window->KFWDevice->setExtraData(item->ID);
        window->KFWDevice->setAssociatedForm(window->DesignForm());
        window->AssociatedScreenObject = item.get();
        item->Center(x, y);
        window->setTitle(title);
        item->setVisible(true);
        return window;
    }

    // A media between a and b, on ordinary ports when realized, drawn with the bends of nodes.
    cMediaSegment *connect(cScreenObject &a, cScreenObject &b, bool realized = true,
                           const QString &nodes = {}) {
        return fakes::drawMedia(model, *top, a, b, fakes::joinDevices(*design, a, b, realized), nodes);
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

    // The bend junctions from the first end to the second, as the line segments link them.
    static QList<std::shared_ptr<cJunction>> chainBends(cMediaSegment &segment) {
        QList<std::shared_ptr<cJunction>> bends;
        std::shared_ptr<cLineSegment> seg = segment.Junctions.Item(QStringLiteral("Start"))->Segment1;
        while (seg && seg->Terminus2() != segment.Terminus2() && bends.size() < segment.Junctions.Count()) {
            const auto next = segment.Junctions.Find(QString::number(seg->Terminus2().Index()));
            if (!next)
                break;
            bends << *next;
            seg = (*next)->Segment2;
        }
        return bends;
    }

    // The chain from the first end, as the line segments link their ends.
    static int chainLength(cMediaSegment &segment) {
        int n = 0;
        std::shared_ptr<cLineSegment> seg = segment.Junctions.Item(QStringLiteral("Start"))->Segment1;
        while (seg && n <= segment.LineSegs.Count()) {
            ++n;
            if (seg->Terminus2() == segment.Terminus2())
                return n;
            const auto next = segment.Junctions.Find(QString::number(seg->Terminus2().Index()));
            seg = next ? (*next)->Segment2 : nullptr;
        }
        return -1; // broken
    }
};

} // namespace kvsheettest
