// ScreenRecordSurrogate.cpp - the stored screen layer read back.
#include "design/model/ScreenRecordSurrogate.h"

#include "design/model/ScreenFields.h"
#include "design/model/SurrogateCommon.h"
#include "foundation/Log.h"
#include "platform/framework/FrameworkRecord.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

QString ScreenRecordSurrogate::RestoreSerialString() const {
    // The items of a design mostly hold one serial string, which each keeps: the same text
    // as the one read before is given as that one, shared, rather than a copy of its own.
    thread_local QString last;
    QString text = screenRecord().GetProperty(QLatin1String(screenfields::kLabelString));
    if (text == last)
        return last;
    last = text;
    return text;
}

vb::Single ScreenRecordSurrogate::RestoreLeft() const {
    return screenfields::readSingle(screenRecord(), screenfields::kLeft);
}

vb::Single ScreenRecordSurrogate::RestoreTop() const {
    return screenfields::readSingle(screenRecord(), screenfields::kTop);
}

vb::Single ScreenRecordSurrogate::RestoreWidth() const {
    return screenfields::readSingle(screenRecord(), screenfields::kWidth);
}

vb::Single ScreenRecordSurrogate::RestoreHeight() const {
    return screenfields::readSingle(screenRecord(), screenfields::kHeight);
}

void ScreenRecordSurrogate::writePosition(const char *who, bool withCollection) {
    const auto failed = [who](const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("%1: notify_position failed %2: %3")
                           .arg(QLatin1String(who), QString::number(e.number()), e.description()));
    };
    try {
        writeItemPosition(screenRecord(), objScreenObject);
    } catch (const vb::VbError &e) {
        failed(e);
    }
    QString name;
    if (withCollection && objScreenObject && collectionNameOf(*objScreenObject, name)) {
        try {
            setCollection(name);
        } catch (const vb::VbError &e) {
            failed(e);
        }
    }
}

} // namespace kvdesign
