// PaletteFixture.h - what the device palette tests share: a fresh run-time folder, a
// design manager over the sample device database, the model's context over recording
// fakes with the real label catalogue, and palettes shown on window-less surfaces whose
// file dialog answers what the test says.
#pragma once

#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/palettes/PaletteSurface.h"
#include "design/palettes/cDevicePalette.h"
#include "design/sheet/SheetNeighbours.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace kvpalettetest {

using namespace kvdesign;

// A palette window without a screen: its caption and the answers of its file dialog.
class TestSurface : public PaletteSurface {
public:
    void showCaption(const QString &text) override { caption = text; }
    std::optional<QString> ShowSave(const SaveAsRequest &request) override {
        saveRequests.append(request);
        return std::exchange(saveAnswer, std::nullopt);
    }
    std::optional<QString> ShowOpen(const SaveAsRequest &request) override {
        openRequests.append(request);
        return std::exchange(openAnswer, std::nullopt);
    }

    QString caption;
    std::optional<QString> saveAnswer; // used once
    std::optional<QString> openAnswer;
    QList<SaveAsRequest> saveRequests;
    QList<SaveAsRequest> openRequests;
};

// A palette with its surface; both live as long as the test keeps it.
struct ShownPalette {
    explicit ShownPalette(PaletteContext &context) : palette(context) {
        palette.setPaletteForm(&surface);
        context.colDevicePalettes.append(&palette);
    }
    TestSurface surface;
    cDevicePalette palette;
};

class PaletteTest : public ::testing::Test {
protected:
    PaletteTest()
        : pictures(framework), model(shell, dialogs, pictures, states), context{model, framework, {}},
          answering(&answers) {
        win::setTwipsPerPixel(15, 15);
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::resetSettings();
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        kv::settings().strPaletteDirectory = run.root() + QStringLiteral("/palettes");
        QDir().mkpath(kv::settings().strPaletteDirectory);
        catalogue.install(model);
        m_previousWriter = kv::setLogWriter([this](int, const QString &line) { log.append(line); });
    }
    ~PaletteTest() override {
        kv::setLogWriter(m_previousWriter);
        kvf::setDeviceDatabasePath(QString());
    }

    // A new palette with an empty sheet.
    ShownPalette &newPalette() {
        shown.push_back(std::make_unique<ShownPalette>(context));
        ShownPalette &p = *shown.back();
        EXPECT_TRUE(p.palette.init_DesignSheet());
        return p;
    }
    // A palette window that has not opened anything yet.
    ShownPalette &emptyWindow() {
        shown.push_back(std::make_unique<ShownPalette>(context));
        return *shown.back();
    }

    bool logged(const QString &text) const {
        for (const QString &line : log)
            if (line.contains(text))
                return true;
        return false;
    }
    QStringList prompts() const {
        QStringList all;
        for (const kv::Question &q : answers.asked())
            all.append(q.prompt);
        return all;
    }
    static QString captionOf(const cScreenObject &item, int label) {
        const auto *caption = dynamic_cast<const cLabel *>(item.Labels.Item(label).get());
        return caption ? caption->Caption() : QString();
    }
    // The slot (from 0) an item's centre lies in.
    static int slotOf(const cScreenObject &item) {
        return int(item.CenterY() / 960) * 2 + int(item.CenterX() / 960);
    }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures;
    ModelContext model;
    cPropertyName catalogue;
    PaletteContext context;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider answering;
    std::vector<std::unique_ptr<ShownPalette>> shown;
    QStringList log;

private:
    kv::LogWriter m_previousWriter;
};

} // namespace kvpalettetest
