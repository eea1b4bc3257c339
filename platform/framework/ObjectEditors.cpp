// ObjectEditors.cpp - opening the registered editor of a device or media.
#include "platform/framework/ObjectEditors.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetRecords.h"

namespace kvf {

namespace {

ObjectEditors *g_editors = nullptr;

ObjectEditors &editors() {
    if (!g_editors)
        raiseFramework(vb::Err::NoSuchMember,
                       QStringLiteral("This program has no editor for devices and media."));
    return *g_editors;
}

} // namespace

void setObjectEditors(ObjectEditors *editors) {
    g_editors = editors;
}

bool FrameworkDevice::ObjectEdit(const QString &caption) {
    store();
    return editors().editDevice(*this, caption);
}

bool FrameworkMedia::EditMedia(const QString &caption) {
    store();
    return editors().editMedia(*this, caption);
}

} // namespace kvf
