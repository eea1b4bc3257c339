// Tests of the words for why a picture was refused: every reason has its own in both
// languages, a reason the program has no words for gets those of an unknown one, the words
// follow a message that ends as a sentence or as a phrase, and the log says what was
// refused, why in words and the refuser's own account.
#include "foundation/PictureRefusalWords.h"
#include "FoundationTestSupport.h"
#include "foundation/Program.h"
#include "platform/pictures/PictureError.h"
#include "testing/LanguageScope.h"

#include <gtest/gtest.h>
#include <memory>

using pictures::RefusalReason;

namespace {

// Checks the texts made from a refused picture in three stages: the words for a reason, those
// words put behind a message, and the log text that also names the picture and gives the refuser's
// account. The fixture makes each test run as the Design program. The words depend on the language
// chosen at the time of the call, so a LanguageScope has to be alive whenever a test asks for one
// of these texts.
class PictureRefusalWordsTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for every test, so the scope is entered before each
    // test body and left after it.
    kvtest::ProgramScope program{kv::ProgramId::Design, "Draftwell Designer"};
};

// The table is written by hand and nothing here notices a reason without a row, so a new reason
// needs its row added along with its words.
TEST_F(PictureRefusalWordsTest, EachReasonHasItsWordsInBothLanguages) {
    const struct {
        // The last row casts 77, a number with no name in this table, and expects the same words
        // as Unknown instead of a failure or an empty text.
        RefusalReason reason;
        const char *english;
        const char *japanese;
    } cases[] = {
        {RefusalReason::Unknown, "The picture cannot be shown.", "この画像は表示できません。"},
        {RefusalReason::NotAPicture, "It is not a kind of picture this program can read.",
         "このプログラムで読み込める種類の画像ではありません。"},
        {RefusalReason::Damaged, "The picture is damaged or incomplete.", "画像が壊れているか、不完全です。"},
        {RefusalReason::TooLarge, "The picture is too large.", "画像が大きすぎます。"},
        {RefusalReason::RefersToOtherFile, "The drawing refers to another file, which is not allowed.",
         "この図は別のファイルを参照しています。このような図は使用できません。"},
        {RefusalReason::DeclaresEntities, "The drawing declares entities, which is not allowed.",
         "この図はエンティティを宣言しています。このような図は使用できません。"},
        {RefusalReason::NestedTooDeep, "The drawing holds drawings nested too deep.",
         "この図は入れ子になった図が深すぎます。"},
        {RefusalReason::NoSize, "The drawing has no size.", "この図には大きさがありません。"},
        {RefusalReason::TookTooLong, "Drawing the picture took too long.",
         "画像の描画に時間がかかりすぎました。"},
        {RefusalReason::DrawingFailed, "Drawing the picture failed; it may be damaged.",
         "画像を描画できませんでした。画像が壊れている可能性があります。"},
        {RefusalReason::ReaderNotStarted, "The picture reader of this program cannot be started.",
         "このプログラムの画像読み取り機能を起動できません。"},
        {RefusalReason::CannotRead, "The file cannot be read.", "ファイルを読み取れません。"},
        {RefusalReason::NoSuchFile, "The file does not exist.", "ファイルが存在しません。"},
        {RefusalReason::OpenTookTooLong,
         "The pictures opened with it took all the time for drawing, so it was not drawn.",
         "一緒に開いた画像の描画に時間がかかりすぎたため、この画像は描画されませんでした。"},
        {RefusalReason::ReaderEnded,
         "The picture reader was ended from outside this program before it finished drawing the picture.",
         "画像の描画が終わる前に、画像読み取り機能がこのプログラムの外部から終了させられました。"},
        {RefusalReason(77), "The picture cannot be shown.", "この画像は表示できません。"}, // a newer reader's
    };
    for (const auto &c : cases) {
        // The reason is traced as its number, since a scoped enum does not convert to text by
        // itself.
        SCOPED_TRACE(int(c.reason));
        {
            // The inner block ends the English scope before the Japanese one starts, so the two
            // are not nested.
            kvtest::LanguageScope english("en");
            // toStdString gives UTF-8, which is compared with the literal byte by byte and stays
            // readable when a row fails.
            EXPECT_EQ(kv::PictureRefusalWords(c.reason).toStdString(), c.english);
        }
        kvtest::LanguageScope japanese("ja");
        EXPECT_EQ(kv::PictureRefusalWords(c.reason).toStdString(), c.japanese);
    }
}

// The text number picks the message and the reason follows it. In English a blank stands between
// the two parts, while in Japanese the second follows directly after the full stop. In both
// languages a phrase and a sentence end up with exactly one full stop before the reason.
TEST_F(PictureRefusalWordsTest, TheWordsFollowAMessageAsItEnds) {
    const pictures::PictureError tooLarge(481, "x", RefusalReason::TooLarge, "plan.png", {});
    // This error carries no refusal reason, so its row expects the words of an unknown one, and
    // its own text "The database failed." does not appear in the message.
    const vb::VbError other(vb::Err::PathFileAccess, QStringLiteral("The database failed."));
    const struct {
        const char *name;
        const char *language;
        int text;
        // A reference, because a copy into a vb::VbError would cut off the refusal reason that
        // tooLarge carries. The errors are declared before the table and so outlive it.
        const vb::VbError &error;
        kv::MessageEnd end;
        const char *shown;
    } cases[] = {
        {"after a sentence", "en", 2491, tooLarge, kv::MessageEnd::Sentence,
         "Unexpected file type. The picture is too large."},
        {"after a phrase", "en", 2316, tooLarge, kv::MessageEnd::Phrase,
         "Unrecognized file type. The picture is too large."},
        {"after a sentence, in Japanese", "ja", 2491, tooLarge, kv::MessageEnd::Sentence,
         "予期しないファイルの種類です。画像が大きすぎます。"},
        {"after a phrase, in Japanese", "ja", 2316, tooLarge, kv::MessageEnd::Phrase,
         "認識できないファイルの種類です。画像が大きすぎます。"},
        {"an error that refused no picture", "en", 2573, other, kv::MessageEnd::Sentence,
         "Unsupported file type. The picture cannot be shown."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before the call, as both the message and the reason are fetched in the
        // language set here.
        kvtest::LanguageScope language(c.language);
        EXPECT_EQ(kv::RefusedPictureMessage(c.text, c.error, c.end).toStdString(), c.shown);
    }
    // A "%" of a file name the message holds is no placeholder.
    EXPECT_EQ(kv::MessageWithReason(QStringLiteral("100%A %1.png"), QStringLiteral("Too large.")),
              QStringLiteral("100%A %1.png Too large."));
}

// The log text reads "what: why (account)". With an empty account the brackets go too, as for
// "/maps/plan.png: The file does not exist." An error that is no refusal of a picture gives its
// number and its own description instead, as in "error 9: ...".
TEST_F(PictureRefusalWordsTest, TheLogSaysWhatWhyAndTheRefusersAccount) {
    const struct {
        const char *name;
        std::shared_ptr<vb::VbError> error; // the whole error, not its vb::VbError part
        const char *logged;
    } cases[] = {
        {"a drawing that took too long",
         std::make_shared<pictures::PictureError>(481, "d", RefusalReason::TookTooLong,
                                                  "Picture 3 of the device palette",
                                                  "the picture reader used up its processor time on it"),
         "Picture 3 of the device palette: Drawing the picture took too long. (the picture reader used up "
         "its processor time on it)"},
        {"no account",
         std::make_shared<pictures::PictureError>(53, "d", RefusalReason::NoSuchFile, "/maps/plan.png",
                                                  QString()),
         "/maps/plan.png: The file does not exist."},
        {"no refusal of a picture",
         std::make_shared<vb::VbError>(9, QStringLiteral("The design sheet has no picture 3.")),
         "error 9: The design sheet has no picture 3."},
    };
    // The "why" part is made of the same words the first test checks, so the language has to be
    // fixed for the expected texts to match.
    kvtest::LanguageScope english("en");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The function gets a reference to the base type, but the object behind it is still the
        // whole error, so what was refused and the account can be found through it.
        EXPECT_EQ(kv::RefusalLogText(*c.error).toStdString(), c.logged);
    }
}

} // namespace
