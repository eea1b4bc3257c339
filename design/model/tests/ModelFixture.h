// ModelFixture.h - what the model's tests share: a fresh run-time folder, a design
// manager over the sample device database, a sheet, the recording shell and fake
// dialogs, a fake window with labels, the log lines written, and items made as the
// sheet window makes them.
#pragma once

#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cScreenObject.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/FakeWindow.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"
#include "testing/TestPictures.h"
#include "testing/VbErrors.h"

#include <QImage>
#include <gtest/gtest.h>

namespace kvdesigntest {

using namespace kvdesign;
using kvtest::errorOf;

inline QString sampleDeviceDatabase() {
    return kvtest::sampleDeviceDatabase();
}

inline QImage filledPicture(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

using kvtest::pngOf;

class ModelTest : public ::testing::Test {
protected:
    ModelTest() : pictures(framework), context(shell, dialogs, pictures, states) {
        win::setTwipsPerPixel(15, 15);
        kvf::setDeviceDatabasePath(sampleDeviceDatabase());
        kv::resetSettings();
        kv::settings().strDeviceDatabasePath = sampleDeviceDatabase();
        context.labels = &labels;
        kv::resetLogMemory();
        m_previousWriter = kv::setLogWriter([this](int, const QString &line) { log.append(line); });
        sheet = framework.NewSheet();
        window.pictures.sheet = sheet.get();
    }
    ~ModelTest() override {
        kv::setLogWriter(m_previousWriter);
        kvf::setDeviceDatabasePath(QString());
    }

    // An item of a kind on a window, made as the sheet window makes one: ID, parent,
    // kind, control, tag.
    std::unique_ptr<cScreenObject> newItem(vb::Long kind, fakes::FakeWindow &on) {
        auto item = std::make_unique<cScreenObject>(context);
        controls::Image *image = on.newImage();
        item->ID = KVXMDPub::ControlKey(image);
        item->setParent(&on);
        item->setIntType(kind);
        item->setControl(image);
        image->setTag(item->ID);
        return item;
    }
    std::unique_ptr<cScreenObject> newItem(vb::Long kind) { return newItem(kind, window); }

    kvf::DevicePtr sampleDevice(const char *tag = "CRV", const char *part = "CRV-H812") {
        return sheet->DeviceSet().CreateFromPartNumber(QLatin1String(tag), QLatin1String(part));
    }

    bool logged(const QString &text) const {
        for (const QString &line : log)
            if (line.contains(text))
                return true;
        return false;
    }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures;
    ModelContext context;
    fakes::FakeLabels labels;
    fakes::FakeWindow window;
    kvf::SheetPtr sheet;
    QStringList log;

private:
    kv::LogWriter m_previousWriter;
};

} // namespace kvdesigntest
