// ScreenRecordSurrogate.cpp - the stored screen layer read back.
#include "design/model/ScreenRecordSurrogate.h"

#include "design/model/ScreenFields.h"
#include "platform/framework/FrameworkRecord.h"

namespace kvdesign {

QString ScreenRecordSurrogate::RestoreSerialString() const {
    return screenRecord().GetProperty(QLatin1String(screenfields::kLabelString));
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

} // namespace kvdesign
