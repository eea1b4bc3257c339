// DialogsFixture.h - what the tests of the framework's windows share: a fresh run-time
// folder, a design sheet of the design manager over the sample device database, the
// registered windows driven by a script instead of exec(), the messages shown, and
// helpers that reach controls by name.
#pragma once

#include "design/dialogs/FrameworkWindows.h"
#include "foundation/AnswerProvider.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "testing/RunDir.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace kvdialogstest {

// Answers every message box with its first button and keeps the prompts.
class MessageRecorder : public kv::AnswerProvider {
public:
    kv::UserAnswer answer(const kv::Question &question) override {
        prompts.append(question.prompt);
        return kv::UserAnswer::click(0);
    }
    QStringList prompts;
};

template <class Control> Control *control(QWidget &form, const QString &name) {
    auto *found = form.findChild<Control *>(name);
    EXPECT_TRUE(found) << "no control " << name.toStdString();
    return found;
}

// Types text into a line or text box found by name, as the user would replace it.
inline void type(QWidget &form, const QString &name, const QString &text) {
    if (auto *line = form.findChild<QLineEdit *>(name))
        return line->setText(text);
    if (auto *box = form.findChild<QPlainTextEdit *>(name))
        return box->setPlainText(text);
    ADD_FAILURE() << "no text box " << name.toStdString();
}

inline void click(QWidget &form, const QString &name) {
    if (auto *button = control<QAbstractButton>(form, name))
        button->click();
}

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() : messages(&recorder) {
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        sheet = kvf::KVFramework::instance().NewSheet();
        windows = &kvdesign::registerFrameworkWindows();
    }
    ~DialogsTest() override {
        kvdesign::unregisterFrameworkWindows();
        if (sheet && sheet->isOpen())
            sheet->CloseSheet(false);
        kvf::setDeviceDatabasePath(QString());
    }

    // The next window opens shown, the script works it, and what it answered is returned
    // to the caller as exec() would; a window the script leaves open counts as cancelled
    // and is noted in stillOpen.
    void drive(std::function<void(QDialog &)> script) {
        windows->setModalRunner([this, script](QDialog &dialog) {
            dialog.show();
            script(dialog);
            stillOpen = dialog.isVisible();
            return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
        });
    }

    kvf::DevicePtr device(const char *tag = "CRV", const char *part = "CRV-H812") {
        return sheet->DeviceSet().CreateFromPartNumber(QLatin1String(tag), QLatin1String(part));
    }

    // Saves the sheet and opens it again, so that values are read from the file.
    void saveAndReopen() {
        const QString path = run.path(QStringLiteral("design.kds"));
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
        sheet = kvf::KVFramework::instance().OpenSheetFile(path);
    }

    kvtest::RunDir run;
    MessageRecorder recorder;
    kv::ScopedAnswerProvider messages;
    kvf::SheetPtr sheet;
    kvdesign::FrameworkWindows *windows = nullptr;
    bool stillOpen = false;
};

} // namespace kvdialogstest
