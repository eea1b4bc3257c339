// Tests of the media type change: it offers only what the rules allow between both
// ports, changes to the choice, and changes nothing when cancelled or when it cannot ask.
#include "DialogsFixture.h"

#include "platform/common/Media.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/SheetRecords.h"
#include "testing/VbErrors.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kvdialogstest {
namespace {

// Rules that allow the media of the list between any two ports.
class AllowOnly : public kvf::ConnectionRules {
public:
    explicit AllowOnly(QList<QPair<int, int>> allowed) : m_allowed(std::move(allowed)) {}
    // Both ports are ignored and the pair must match exactly: with {2, 1} listed, a question about
    // 2/2 is refused.
    kvf::RuleVerdict judge(const kvf::FrameworkPort &, const kvf::FrameworkPort *, int type,
                           int sub) override {
        const bool ok = m_allowed.contains({type, sub});
        return {ok, ok ? kvf::allowedMessage() : QStringLiteral("E1 - 1 - 0 - not this media")};
    }
    QByteArray compatibilityDescriptor(const kvf::FrameworkPort &) override { return QByteArray(4, '\0'); }

private:
    QList<QPair<int, int>> m_allowed;
};

class MediaTypeTest : public DialogsTest {
protected:
    // Joins the first ports of two like devices as 2/2, the type each test starts from. This runs
    // before a test calls allow, so the narrower rules play no part in making the connection.
    MediaTypeTest() {
        kvf::DevicePtr a = device(), b = device();
        media = sheet->MediaSet().Connect(a->AnyPort(0), b->AnyPort(0), 2, 2);
    }
    // Removes the rules a test installed, so that the next test does not inherit them.
    ~MediaTypeTest() override { kvf::setConnectionRules(nullptr); }
    void allow(QList<QPair<int, int>> allowed) {
        kvf::setConnectionRules(std::make_shared<AllowOnly>(std::move(allowed)));
    }
    // Returns the texts in list order, which lets the caller check the order of the offer as well
    // as its content.
    static QStringList offered(QDialog &form) {
        QStringList names;
        auto *list = control<QListWidget>(form, "lstTypes");
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }
    // Selects the entry whose whole text equals the name and requires exactly one, so a missing or
    // doubled entry fails here. The ASSERT ends only this helper, not the script that called it.
    static void pick(QDialog &form, const QString &name) {
        auto *list = control<QListWidget>(form, "lstTypes");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found[0]);
    }
    kvf::MediaPtr media;
};

TEST_F(MediaTypeTest, OffersOnlyWhatBothPortsAllowAndChangesToTheChoice) {
    allow({{2, 1}, {2, 2}, {3, 0}, {0, 2}}); // 0/2 is not offered to the user
    // Filled by the script while the window is open and compared after ChangeMediaType returns,
    // when the list can no longer be asked.
    QStringList names;
    drive([&names](QDialog &form) {
        names = offered(form);
        // The media's present type must be selected on opening. The next test relies on this when
        // it clicks OK without picking anything.
        EXPECT_EQ(control<QListWidget>(form, "lstTypes")->currentItem()->text(),
                  kvcomm::KVGetMediaName(2, 2));
        pick(form, kvcomm::KVGetMediaName(3, 0));
        click(form, "cmdOK");
    });
    EXPECT_TRUE(media->ChangeMediaType());
    EXPECT_EQ(names, (QStringList{kvcomm::KVGetMediaName(2, 1), kvcomm::KVGetMediaName(2, 2),
                                  kvcomm::KVGetMediaName(3, 0)}));
    EXPECT_EQ(media->MediaTypeIndex(), 3);
    EXPECT_EQ(media->MediaSubtypeIndex(), 0);
}

TEST_F(MediaTypeTest, KeepingTheOwnTypeOrCancellingChangesNothing) {
    allow({{2, 1}, {2, 2}});
    // All three cases share one media, so each must leave it at 2/2 for the next. Keeping the own
    // type returns false even though OK was clicked, because the result tells whether the type
    // changed.
    const struct {
        const char *how;
        std::function<void(QDialog &)> script;
    } cases[] = {
        {"own type kept", [](QDialog &form) { click(form, "cmdOK"); }},
        {"Cancel",
         [](QDialog &form) {
             pick(form, kvcomm::KVGetMediaName(2, 1));
             click(form, "cmdCancel");
         }},
        {"close box",
         [](QDialog &form) {
             pick(form, kvcomm::KVGetMediaName(2, 1));
             form.close();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        drive(c.script);
        EXPECT_FALSE(media->ChangeMediaType());
        // Both allowed pairs have type 2, so a wrongly applied choice would show only in the
        // subtype, as 1 instead of 2.
        EXPECT_EQ(media->MediaSubtypeIndex(), 2);
    }
}

TEST_F(MediaTypeTest, SaysWhyWhenNothingCanBeOffered) {
    // The order of the cases matters: the second takes away a port and does not restore it, while
    // the first needs both. The rules of the first still hold in the second, where only 2/2 is
    // allowed, so the lost port must be reported ahead of the lack of other types.
    const struct {
        const char *why;
        std::function<void()> prepare;
        const char *text;
    } cases[] = {
        {"only its own type",
         [this] {
             allow({{2, 2}});
         },
         "No other media type is allowed"},
        {"a port removed", [this] { media->setConnector2(nullptr); }, "has lost the port"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        c.prepare();
        drive([&c](QDialog &form) {
            EXPECT_TRUE(control<QLabel>(form, "lblNoOther")->text().contains(QLatin1String(c.text)));
            // With nothing to choose, OK must be disabled, which leaves Cancel as the script's way
            // out.
            EXPECT_FALSE(control<QPushButton>(form, "cmdOK")->isEnabled());
            click(form, "cmdCancel");
        });
        EXPECT_FALSE(media->ChangeMediaType());
        EXPECT_EQ(media->MediaTypeIndex(), 2);
    }
}

TEST_F(MediaTypeTest, WithoutTheProgramsWindowsItIsNotAMember) {
    kvdesign::unregisterFrameworkWindows();
    // Without the registered windows the call must raise an error. A plain false would look the
    // same as a cancelled change.
    EXPECT_EQ(kvtest::errorOf([&] { media->ChangeMediaType(); }), 438);
}

} // namespace
} // namespace kvdialogstest
