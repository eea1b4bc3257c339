// LabelFixture.h - what the label tests share: the model's fixture with the real
// property-name catalogue installed, devices from the sample database with a known
// identifier, and the labels of an item.
#pragma once

#include "ModelFixture.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeLabelledSegment.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"

namespace kvdesigntest {

class LabelTest : public ModelTest {
protected:
    LabelTest() { catalogue.install(context); }

    // A device item of the sample hub, identified as "CRV-H812 hub".
    std::unique_ptr<cScreenObject> newDevice(const char *tag = "CRV", const char *part = "CRV-H812") {
        auto item = newItem(sotDevice);
        auto *surrogate = static_cast<cSurrogateDevice *>(item->objActual());
        surrogate->setKFWDevice(sampleDevice(tag, part));
        surrogate->SetMember(QStringLiteral("deviceIdentifier"),
                             QLatin1String(part) + QStringLiteral(" hub"));
        return item;
    }

    static cLabel &labelOf(cScreenObject &item, int index = 1) {
        return static_cast<cLabel &>(*item.Labels.Item(index));
    }

    cPropertyName catalogue;
};

} // namespace kvdesigntest
