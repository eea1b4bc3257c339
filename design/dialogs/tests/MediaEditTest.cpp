// Tests of the media editor: driven by its controls' names, kept or cancelled, with the
// values seen in the framework media and after the sheet is saved and opened again.
#include "DialogsFixture.h"

#include "platform/framework/ConnectionRules.h"
#include "platform/framework/SheetRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace kvdialogstest {
namespace {

// Rules that refuse one media type everywhere and allow everything else.
class RefuseType : public kvf::ConnectionRules {
public:
    explicit RefuseType(int type) : m_type(type) {}
    // Ports and subtype are ignored. With m_type 3, type 3 is refused under whichever subtype it
    // is asked about, while type 2 gets the allowed message.
    kvf::RuleVerdict judge(const kvf::FrameworkPort &, const kvf::FrameworkPort *, int type, int) override {
        return {type != m_type, type != m_type ? kvf::allowedMessage() : QStringLiteral("E1 - 1 - 0 - no")};
    }
    QByteArray compatibilityDescriptor(const kvf::FrameworkPort &) override { return QByteArray(4, '\0'); }

private:
    int m_type;
};

class MediaEditTest : public DialogsTest {
protected:
    // A hub and a PC joined by Cat 5 (type 2, subtype 2).
    kvf::MediaPtr joined() {
        kvf::DevicePtr hub = device(), pc = device("KST", "KST-PW166");
        return sheet->MediaSet().Connect(freePort(hub, "10BASET"), freePort(pc, "10BASET"), 2, 2);
    }
    // Walks the ports in index order and returns the first unconnected one whose protocol matches.
    // Until that port is connected, a second call on the same device returns it again. ADD_FAILURE
    // marks the test failed but does not stop it, so the caller then goes on with a null port.
    static kvf::PortPtr freePort(const kvf::DevicePtr &d, const char *protocol) {
        for (int i = 0; i < d->GetAllPortCount(); ++i)
            if (!d->AnyPort(i)->IsConnected() && d->AnyPort(i)->PhysicalProtocol() == QLatin1String(protocol))
                return d->AnyPort(i);
        ADD_FAILURE() << "no free " << protocol << " port";
        return nullptr;
    }
    // Finds the entry by its item data, so neither the wording nor the order of the list matters.
    // findData gives -1 for a value not listed. The ASSERT then leaves only this helper, and the
    // calling script runs on.
    static void choose(QDialog &form, const char *combo, int data) {
        auto *box = control<QComboBox>(form, QLatin1String(combo));
        const int at = box->findData(data);
        ASSERT_GE(at, 0) << combo << " has no entry " << data;
        box->setCurrentIndex(at);
        // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so it is
        // emitted by hand to reach slots that listen for a user's choice.
        emit box->activated(at);
    }
    // The rules are set through a free function and would outlive the test that set them. Clearing
    // them here covers tests that end early on a failed ASSERT too.
    ~MediaEditTest() override { kvf::setConnectionRules(nullptr); }
};

TEST_F(MediaEditTest, KeptChangesReachTheMediaAndTheSavedFile) {
    kvf::MediaPtr media = joined();
    // Taken before the sheet is reopened, because the media is then looked up afresh by this
    // number.
    const qint64 id = media->ID();
    // The script is handed over before EditMedia is called, since it acts on the window which that
    // call opens.
    drive([](QDialog &form) {
        EXPECT_TRUE(control<QLabel>(form, "lblEnd1")->text().contains(", "));
        choose(form, "cboType", 3);
        choose(form, "cboSubtype", 0);
        type(form, "txtSpeed", "100");
        type(form, "txtLength", "42.5");
        choose(form, "cboUnits", 1);
        type(form, "txtCaption", "uplink");
        type(form, "txtCircuitIDInternal", "C-17");
        type(form, "txtCircuitIDExternal", "X-99");
        type(form, "txtLEC", "Metro Tel");
        type(form, "txtIEC", "LongLine");
        type(form, "txtCarriers", "two");
        type(form, "txtNotes", "pulled through\nthe ceiling");
        click(form, "cmdOK");
    });
    EXPECT_TRUE(media->EditMedia());

    // Run once on the edited media and once on the reloaded one, so a failure in the first run
    // points to the editor and one only in the second to saving or loading.
    auto check = [](const kvf::MediaPtr &m) {
        EXPECT_EQ(m->MediaTypeIndex(), 3);
        EXPECT_EQ(m->MediaSubtypeIndex(), 0);
        EXPECT_DOUBLE_EQ(m->MediaSpeed(), 100);
        EXPECT_DOUBLE_EQ(m->MediaLength(), 42.5);
        EXPECT_EQ(m->MediaUnits(), 1);
        EXPECT_EQ(m->Caption(), "uplink");
        EXPECT_EQ(m->CircutIDInternal(), "C-17");
        EXPECT_EQ(m->CircutIDExternal(), "X-99");
        EXPECT_EQ(m->Text("LEC"), "Metro Tel");
        EXPECT_EQ(m->Text("IEC"), "LongLine");
        EXPECT_EQ(m->Text("Carriers"), "two");
        EXPECT_EQ(m->Text("Notes"), "pulled through\nthe ceiling");
    };
    check(media);
    saveAndReopen();
    check(sheet->MediaSet().FindByID(id));
}

TEST_F(MediaEditTest, CancelChangesNothing) {
    kvf::MediaPtr media = joined();
    // Joining the devices has already altered the sheet. The checkpoint comes after it, so that
    // the dirty test at the end measures the cancelled edit alone.
    sheet->Checkpoint();
    drive([](QDialog &form) {
        choose(form, "cboType", 3);
        type(form, "txtLength", "10");
        control<QCheckBox>(form, "chkUseScale")->click();
        type(form, "txtCaption", "changed");
        click(form, "cmdCancel");
    });
    EXPECT_FALSE(media->EditMedia());
    EXPECT_EQ(media->MediaTypeIndex(), 2);
    EXPECT_DOUBLE_EQ(media->MediaLength(), 0);
    EXPECT_FALSE(media->UseScaleForLength());
    EXPECT_EQ(media->Caption(), "");
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

TEST_F(MediaEditTest, RefusedValuesAreNamedAndTheWindowStaysWithNothingWritten) {
    // 1e999 is written like a number but exceeds the largest double, about 1.8e308, so it must get
    // the same message as letters. -3 does parse, and is refused for its sign with a message of
    // its own.
    const struct {
        const char *control;
        const char *text;
        const char *message;
    } cases[] = {
        {"txtSpeed", "abc", "Speed must be a number"},
        {"txtSpeed", "1e999", "Speed must be a number"},
        {"txtLength", "-3", "Length cannot be negative"},
        {"txtLength", "ten", "Length must be a number"},
    };
    kvf::MediaPtr media = joined();
    sheet->Checkpoint();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " = " + c.text);
        // Emptied for each case, as the count of exactly one prompt below would otherwise include
        // those of earlier cases.
        recorder.prompts.clear();
        drive([&c](QDialog &form) {
            // A valid caption goes in beside the bad value. Finding it still empty in the media
            // afterwards shows that one refused field holds back the others as well.
            type(form, "txtCaption", "not yet");
            type(form, QLatin1String(c.control), QLatin1String(c.text));
            click(form, "cmdOK");
        });
        EXPECT_FALSE(media->EditMedia());
        EXPECT_TRUE(stillOpen);
        // Must be an ASSERT: the next check reads prompts[0], which needs an entry to exist.
        ASSERT_EQ(recorder.prompts.size(), 1);
        EXPECT_TRUE(recorder.prompts[0].contains(QLatin1String(c.message)))
            << recorder.prompts[0].toStdString();
        EXPECT_EQ(media->Caption(), "");
        EXPECT_FALSE(sheet->DirtySinceCheckpoint());
    }
}

TEST_F(MediaEditTest, ATypeTheRulesRefuseIsNamedAndNothingIsWritten) {
    kvf::MediaPtr media = joined();
    // Only type 3 is refused, so the existing type 2 link remains allowed and the refusal can come
    // only from the choice made in the window.
    kvf::setConnectionRules(std::make_shared<RefuseType>(3));
    drive([](QDialog &form) {
        type(form, "txtCaption", "not yet");
        // choose fails if the entry is missing, so this also requires that the list still holds
        // type 3 under these rules and that the refusal waits for OK.
        choose(form, "cboType", 3);
        click(form, "cmdOK");
    });
    EXPECT_FALSE(media->EditMedia());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(recorder.prompts.size(), 1);
    EXPECT_TRUE(recorder.prompts[0].contains("The connection rules do not allow"))
        << recorder.prompts[0].toStdString();
    EXPECT_EQ(media->MediaTypeIndex(), 2);
    EXPECT_EQ(media->Caption(), "");
}

TEST_F(MediaEditTest, AMediaWhosePortWasRemovedStillOpensAndKeeps) {
    kvf::MediaPtr media = joined();
    // Leaves the media with one end only, the state in which the label must show a placeholder
    // instead of a port.
    media->setConnector1(nullptr);
    drive([](QDialog &form) {
        EXPECT_EQ(control<QLabel>(form, "lblEnd1")->text(), "(no port)");
        type(form, "txtCaption", "orphan");
        click(form, "cmdOK");
    });
    EXPECT_TRUE(media->EditMedia());
    EXPECT_EQ(media->Caption(), "orphan");
}

TEST_F(MediaEditTest, UsingTheScaleLeavesTheLengthToTheSheet) {
    kvf::MediaPtr media = joined();
    drive([](QDialog &form) {
        control<QCheckBox>(form, "chkUseScale")->click();
        // Checked inside the script, while the window is open, because the field must be disabled
        // as soon as the box is ticked and not just after OK.
        EXPECT_FALSE(control<QWidget>(form, "txtLength")->isEnabled());
        click(form, "cmdOK");
    });
    EXPECT_TRUE(media->EditMedia());
    EXPECT_TRUE(media->UseScaleForLength());
}

} // namespace
} // namespace kvdialogstest
