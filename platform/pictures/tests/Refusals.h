// Refusals.h - the reason an action refuses a picture for, for tests of pictures from
// outside and of the windows that show them.
#pragma once

#include "platform/pictures/PictureError.h"

#include <QString>
#include <optional>

namespace kvtest {

// Why the action refused a picture; nothing when it raised no error or one that is no
// refusal of a picture. The refuser's account goes to *detail when asked for.
template <typename Action>
std::optional<pictures::RefusalReason> refusalOf(Action &&action, QString *detail = nullptr) {
    try {
        action();
    } catch (const pictures::PictureError &e) {
        if (detail)
            *detail = e.detail();
        return e.reason();
    } catch (const vb::VbError &) {
    }
    return std::nullopt;
}

} // namespace kvtest
