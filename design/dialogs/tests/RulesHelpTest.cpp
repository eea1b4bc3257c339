// RulesHelpTest.cpp - every message the connection rules can give has its explanation in
// the rules help file, as Explain and Technical Assistance open it.
#include "design/dialogs/ConnOptionsLogic.h"
#include "foundation/Help.h"
#include "platform/rules/RuleBook.h"

#include <gtest/gtest.h>

TEST(RulesHelp, EveryRulesMessageHasItsExplanation) {
    QList<int> contexts = kvrule::RuleBook::standard().messageNumbers();
    ASSERT_FALSE(contexts.isEmpty());
    contexts << kvdesign::ConnOptionsLogic::kHelpWithoutNumberSuccess
             << kvdesign::ConnOptionsLogic::kHelpWithoutNumber;
    for (int context : contexts) {
        SCOPED_TRACE(context);
        EXPECT_FALSE(kv::FindHelpTopic(kv::kRulesHelpFile, context).isEmpty());
    }
}
