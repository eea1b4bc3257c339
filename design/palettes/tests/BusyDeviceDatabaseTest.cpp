// BusyDeviceDatabaseTest.cpp - a read of the device database that another program holds
// locked asks whether to try again, by the error's number; other errors ask nothing.
#include "design/palettes/BusyDeviceDatabase.h"
#include "foundation/AnswerProvider.h"
#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Compared character by character with the prompt, so a change of wording in the program has to be
// made here too.
const QString kBusyQuestion = QStringLiteral(
    "The device database is busy: another program, such as a device database merge, is updating it, "
    "and its devices cannot be read until it has finished.\r\n\r\nChoose Retry once the update has finished, "
    "or Cancel to go on without them.");

TEST(BusyDeviceDatabase, ALockedDatabaseIsReadAgainOnRetryUntilCancelled) {
    for (const int busy : {int(dao::jetFileInUse), int(dao::jetCouldNotLock)}) {
        SCOPED_TRACE(busy);
        kv::ScriptedAnswers answers;
        // Answers are used up in order, by button index: 0 is Retry, 1 is Cancel. Read 1 fails and
        // is retried, read 2 fails and is cancelled, which gives False after two reads and two
        // questions.
        answers.then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(1));
        kv::ScopedAnswerProvider provider(&answers);
        int reads = 0;
        EXPECT_FALSE(readAskingWhileBusy([&] {
            ++reads;
            vb::raise(busy);
        }));
        EXPECT_EQ(reads, 2) << "Retry reads again, Cancel ends";
        ASSERT_EQ(answers.asked().size(), 2);
        EXPECT_EQ(answers.last().prompt, kBusyQuestion);
        EXPECT_EQ(answers.last().buttons, (QStringList{QStringLiteral("&Retry"), QStringLiteral("Cancel")}));

        // One more Retry for a lock that goes away: read 1 fails, read 2 succeeds, and the result
        // is True.
        answers.then(kv::UserAnswer::click(0));
        reads = 0;
        EXPECT_TRUE(readAskingWhileBusy([&] {
            if (++reads == 1)
                vb::raise(busy);
        }));
        EXPECT_EQ(reads, 2) << "the lock has gone by the second read";
        // The list of questions runs on from the first half: two from there and one from here.
        EXPECT_EQ(answers.asked().size(), 3);
    }
}

// No answers are scripted, since none of these errors may lead to a question; each has to come out
// of the call with its number unchanged.
TEST(BusyDeviceDatabase, ADamagedMissingOrReadOnlyDatabaseAsksNothing) {
    for (const int error : {int(dao::jetCorrupt), int(dao::jetUnrecognizedFormat), int(dao::jetFileNotFound),
                            int(dao::jetReadOnly), int(dao::jetCannotOpen)}) {
        SCOPED_TRACE(error);
        kv::ScriptedAnswers answers;
        kv::ScopedAnswerProvider provider(&answers);
        // Stays 0 if the error is swallowed, so the comparison below fails in that case too.
        int raised = 0;
        try {
            readAskingWhileBusy([&] { vb::raise(error); });
        } catch (const vb::VbError &e) {
            raised = e.number();
        }
        EXPECT_EQ(raised, error);
        EXPECT_TRUE(answers.asked().isEmpty());
    }
    // A read that succeeds at once gives True, also without a question.
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider(&answers);
    EXPECT_TRUE(readAskingWhileBusy([] {}));
    EXPECT_TRUE(answers.asked().isEmpty());
}

} // namespace
