// BusyDeviceDatabase.cpp - the question a read of a device database held by a merge asks.
#include "design/palettes/BusyDeviceDatabase.h"

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenPointer.h"
#include "foundation/modResource.h"
#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

// Each try runs read from its start, so read must cope with what a failed attempt left behind.
bool readAskingWhileBusy(const std::function<void()> &read) {
    for (;;) {
        try {
            read();
            return true;
        } catch (const vb::VbError &e) {
            if (!dao::isLockedElsewhere(e.number()))
                throw;
            kv::LogMessage(QStringLiteral("the device database is busy: ") + e.description());
        }
        // Lives until the end of the round, so the arrow is gone again before the next read.
        kv::DefaultPointerScope arrow;
        // Any answer but Retry counts as cancelling.
        if (kv::MsgBox(kv::GetResString(4210), kv::vbRetryCancel | kv::vbExclamation) != kv::vbRetry)
            return false;
    }
}

} // namespace kvdesign
