// FrameworkError.cpp - raising the framework's errors.
#include "platform/framework/FrameworkError.h"

#include "platform/vb/VbError.h"

namespace kvf {

void raiseFramework(int number, const QString &description) {
    vb::raise(number, description, QString::fromLatin1(kErrorSource));
}

} // namespace kvf
