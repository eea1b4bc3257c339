// VbErrors.h - the check that an action raises a given vb::VbError, for tests of code
// that reports failures with the language's error numbers.
#pragma once

#include "platform/vb/VbError.h"

#include <QString>
#include <gtest/gtest.h>

namespace kvtest {

// The number of the error that the action raises, 0 when it raises none; the error's
// description goes to *description when asked for.
template <typename Action> int errorOf(Action &&action, QString *description = nullptr) {
    try {
        action();
    } catch (const vb::VbError &e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

// The whole error that the action raises (number, description and source); a test
// failure, and number 0, when it raises none.
template <typename Action> vb::VbError raisedError(Action &&action) {
    try {
        action();
    } catch (const vb::VbError &e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return vb::VbError(0, QStringLiteral("none"));
}

} // namespace kvtest
