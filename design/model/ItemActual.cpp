// ItemActual.cpp - the members a kind does not have: error 438.
#include "design/model/ItemActual.h"

#include "platform/vb/VbError.h"

namespace kvdesign {

// Supplies the fallback behaviour of an item's kind-specific object. Each member defined here
// passes its own name to lacks, which raises error 438, so a kind overrides just what it supports
// and a call to the rest fails loudly instead of returning a made-up value. Since lacks is
// [[noreturn]], the bodies with a result type need no return statement.
ItemActual::~ItemActual() = default;

// className() is virtual, so the text names the actual kind, for example
// "cSurrogateDevice.zoomFactor". Both arguments go into one arg call, so a "%1" inside a caller's
// member name is not substituted again.
void ItemActual::lacks(const QString &member) const {
    vb::raise(
        vb::Err::NoSuchMember,
        QStringLiteral("Object doesn't support this property or method: %1.%2").arg(className(), member));
}

QVariant ItemActual::Member(const QString &name) const {
    lacks(name);
}
void ItemActual::SetMember(const QString &name, const QVariant &) {
    lacks(name);
}
void ItemActual::notify_position() {
    lacks(QStringLiteral("notify_position"));
}
void ItemActual::Save() {
    lacks(QStringLiteral("Save"));
}
void ItemActual::setSerialString(const QString &) {
    lacks(QStringLiteral("SerialString"));
}
QString ItemActual::RestoreSerialString() const {
    lacks(QStringLiteral("RestoreSerialString"));
}
vb::Single ItemActual::RestoreLeft() const {
    lacks(QStringLiteral("RestoreLeft"));
}
vb::Single ItemActual::RestoreTop() const {
    lacks(QStringLiteral("RestoreTop"));
}
vb::Single ItemActual::RestoreWidth() const {
    lacks(QStringLiteral("RestoreWidth"));
}
vb::Single ItemActual::RestoreHeight() const {
    lacks(QStringLiteral("RestoreHeight"));
}
vb::Long ItemActual::DisplayIcon() const {
    lacks(QStringLiteral("DisplayIcon"));
}
// Reports the plain property name, as its getter does, so reading and writing fail with the same
// text.
void ItemActual::setDisplayIcon(vb::Long) {
    lacks(QStringLiteral("DisplayIcon"));
}
QString ItemActual::Collection() const {
    lacks(QStringLiteral("Collection"));
}
void ItemActual::setCollection(const QString &) {
    lacks(QStringLiteral("Collection"));
}
bool ItemActual::ObjectEdit(bool) {
    lacks(QStringLiteral("ObjectEdit"));
}
vb::Integer ItemActual::intActivePort() const {
    lacks(QStringLiteral("intActivePort"));
}
bool ItemActual::booHorzLines() const {
    lacks(QStringLiteral("booHorzLines"));
}
void ItemActual::setBooHorzLines(bool) {
    lacks(QStringLiteral("booHorzLines"));
}
void ItemActual::setFontSize(vb::Single) {
    lacks(QStringLiteral("FontSize"));
}
vb::Single ItemActual::zoomFactor() const {
    lacks(QStringLiteral("zoomFactor"));
}
void ItemActual::setZoomFactor(vb::Single) {
    lacks(QStringLiteral("zoomFactor"));
}

void ItemActual::setBooInitComplete(bool) {
    lacks(QStringLiteral("booInitComplete"));
}

} // namespace kvdesign
