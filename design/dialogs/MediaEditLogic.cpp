// MediaEditLogic.cpp - the media editor's values, checks and one-step keep.
#include "design/dialogs/MediaEditLogic.h"

#include "design/dialogs/ChangeSet.h"
#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/FieldText.h"
#include "foundation/modResource.h"
#include "platform/common/Media.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetRecords.h"

namespace kvdesign {

namespace {

// Keeps an editable set of a media's values beside the set that was loaded, and writes back only
// the differences. The load step fills both sets; keep checks the numbers, tests a new type
// against both ports, then queues each difference in a ChangeSet as a write paired with its undo.
// When all are applied, the values are loaded again, so the next keep compares with what the media
// now holds. A refusal returns early with a message and leaves the typed values as they are.
const char *const kTextMembers[] = {
    "Caption", "CircuitIDInternal", "CircuitIDExternal", "LEC", "IEC", "Carriers", "Notes"};
// Runs parallel to kTextMembers: index 3 pairs "LEC" with 3676. A member added to one list needs
// its caption at the same index in the other, and textCaption does not check the index.
const int kTextCaptions[] = {3670, 3674, 3675, 3676, txtIEC, txtCarriers, txtNotes};

QString endOf(const kvf::PortPtr &port) {
    if (!port)
        return captionText(txtNoPort);
    return QStringLiteral("%1, %2").arg(port->Device()->deviceIdentifier(), port->PortNumDisplayString(3));
}

} // namespace

QStringList MediaEditLogic::textMembers() {
    QStringList names;
    for (const char *m : kTextMembers)
        names.append(QLatin1String(m));
    return names;
}

int MediaEditLogic::textCaption(int index) {
    return kTextCaptions[index];
}

MediaEditLogic::MediaEditLogic(kvf::FrameworkMedia &media) : m_media(media) {
    load();
}

QString MediaEditLogic::title() const {
    // A media with an empty caption is titled by its long type name.
    const QString caption = m_media.Caption();
    return kv::GetResString(txtMediaTitle, {caption.isEmpty() ? m_media.MediaLongTypeString() : caption});
}

void MediaEditLogic::load() {
    m_ends[0] = endOf(m_media.Connector1());
    m_ends[1] = endOf(m_media.Connector2());
    m_type = m_loadedType = m_media.MediaTypeIndex();
    m_subtype = m_loadedSubtype = m_media.MediaSubtypeIndex();
    speed = m_loadedSpeed = numberText(m_media.MediaSpeed());
    length = m_loadedLength = numberText(m_media.MediaLength());
    units = m_loadedUnits = m_media.MediaUnits();
    useScale = m_loadedScale = m_media.UseScaleForLength();
    // Loading also runs after a successful keep; without the clear the seven texts would be
    // appended again, making fourteen.
    m_texts.clear();
    for (const char *m : kTextMembers)
        m_texts.append(m_media.Text(QLatin1String(m)));
    m_loadedTexts = m_texts;
}

bool MediaEditLogic::keep() {
    m_error.clear();
    m_refused.clear();
    // Both numbers are checked even when unchanged, and before any change is queued. If both are
    // bad, only the speed is reported, as it comes first.
    const FieldCheck speedCheck = checkField(FieldKind::NonNegative, captionText(3671), speed);
    const FieldCheck lengthCheck = checkField(FieldKind::NonNegative, captionText(3673), length);
    for (const auto &[check, name] : {std::pair{&speedCheck, "speed"}, std::pair{&lengthCheck, "length"}})
        if (!check->ok()) {
            m_error = check->error;
            m_refused = QLatin1String(name);
            return false;
        }

    kvf::FrameworkMedia &media = m_media;
    ChangeSet changes;
    if (m_type != m_loadedType || m_subtype != m_loadedSubtype) {
        const int type = m_type, subtype = m_subtype;
        const int oldType = m_loadedType, oldSubtype = m_loadedSubtype;
        // Refused by the rules before anything else is written.
        const kvf::PortPtr a = media.Connector1(), b = media.Connector2();
        // The rules are asked from both ends, since either port may refuse. With a port missing
        // this test is skipped, and ChangeMediaType alone decides when the change is applied.
        if (a && b && (!a->ConnectionAssert(*b, type, subtype) || !b->ConnectionAssert(*a, type, subtype))) {
            m_error = kv::GetResString(txtRulesRefuse, {kvcomm::KVGetMediaName(type, subtype)});
            m_refused = QStringLiteral("type");
            return false;
        }
        changes.add(
            [&media, type, subtype] {
                // The change function returns nothing, so a plain false would be lost; raising an
                // error makes the refusal known.
                if (!media.ChangeMediaType(type, subtype))
                    kvf::raiseFramework(
                        kvf::errInvalidValue,
                        kv::GetResString(txtRulesRefuse, {kvcomm::KVGetMediaName(type, subtype)}));
            },
            [&media, oldType, oldSubtype] {
                // The undo sets the old indexes directly instead of going through ChangeMediaType,
                // which can refuse.
                media.setMediaTypeIndex(oldType);
                media.setMediaSubtypeIndex(oldSubtype);
            });
    }
    // Compared as typed text, not as numbers: if "10" was loaded, "10.0" counts as a change and is
    // written.
    if (speed != m_loadedSpeed) {
        const double value = speedCheck.value.toDouble(), old = media.MediaSpeed();
        changes.add([&media, value] { media.setMediaSpeed(value); },
                    [&media, old] { media.setMediaSpeed(old); });
    }
    // Number and units are written together, so switching only the units writes the same number
    // under the new unit, without conversion.
    if (length != m_loadedLength || units != m_loadedUnits) {
        const double value = lengthCheck.value.toDouble(), old = media.MediaLength();
        const int newUnits = units, oldUnits = media.MediaUnits();
        changes.add([&media, value, newUnits] { media.SetMediaLength(value, newUnits); },
                    [&media, old, oldUnits] { media.SetMediaLength(old, oldUnits); });
    }
    if (useScale != m_loadedScale) {
        const bool value = useScale;
        // The flag differs from the loaded one here, so its opposite is the old value to restore.
        changes.add([&media, value] { media.setUseScaleForLength(value); },
                    [&media, value] { media.setUseScaleForLength(!value); });
    }
    for (int i = 0; i < m_texts.size(); ++i)
        if (m_texts[i] != m_loadedTexts[i]) {
            const QString member = QLatin1String(kTextMembers[i]);
            const QString value = m_texts[i], old = m_loadedTexts[i];
            changes.add([&media, member, value] { media.setText(member, value); },
                        [&media, member, old] { media.setText(member, old); });
        }
    QString refused;
    // Here m_refused stays empty, which tells the caller that the refusal belongs to no single
    // checked field.
    if (!changes.applyAll(refused)) {
        m_error = kv::GetResString(txtNotSaved, {refused});
        return false;
    }
    load();
    return true;
}

} // namespace kvdesign
