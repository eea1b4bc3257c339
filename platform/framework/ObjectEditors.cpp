// ObjectEditors.cpp - opening the registered editor of a device or media, and the media
// type choice.
#include "platform/framework/ObjectEditors.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetRecords.h"

namespace kvf {

namespace {

// Kept as a plain pointer that is not deleted here: whoever registers the editors owns them and
// must register nullptr before they go.
ObjectEditors *g_editors = nullptr;

ObjectEditors &editors() {
    if (!g_editors)
        raiseFramework(vb::Err::NoSuchMember,
                       QStringLiteral("This program has no editor for devices and media."));
    return *g_editors;
}

} // namespace

// The answer for editors that do not override it; it raises and does not return false, which would
// mean an unchanged type.
bool ObjectEditors::changeMediaType(FrameworkMedia &) {
    raiseFramework(vb::Err::NoSuchMember, QStringLiteral("This program cannot change media types."));
}

void setObjectEditors(ObjectEditors *editors) {
    g_editors = editors;
}

bool FrameworkDevice::ObjectEdit(const QString &caption) {
    // Called for its checks alone, ahead of editors(), so that an error it raises comes before the
    // one for missing editors.
    store();
    return editors().editDevice(*this, caption);
}

bool FrameworkMedia::EditMedia(const QString &caption) {
    store();
    return editors().editMedia(*this, caption);
}

bool FrameworkMedia::ChangeMediaType() {
    store();
    return editors().changeMediaType(*this);
}

} // namespace kvf
