// MapTextFields.h - the fields of a floor plan's stored map text, taken off the front one
// at a time as the reload reads them: names as text, numbers by their leading numeric
// part, and the counts after the section markers. The text comes from a sheet file, so
// a count is never trusted beyond the fields that are left.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kvdesign {

class MapTextFields {
public:
    explicit MapTextFields(const QString &text);

    int remaining() const { return int(m_fields.size() - m_next); }
    // The next field as text; empty past the end.
    QString name();
    // The next field's leading number; nothing when it lies outside the range of a
    // single-precision number (the text is garbled from there on).
    std::optional<float> number();
    // A count at the front of the next field (after a marker, when given): at most the
    // fields left divided by the fields of one entry, and never beyond 0..kMaxMapEntries.
    int count(int fieldsPerEntry, const QString &marker = {});
    // Whether the next field begins with the marker, without regard to case.
    bool startsWith(const QString &marker) const;

private:
    QStringList m_fields;
    qsizetype m_next = 0;
};

// The most locations, wiring domains or tie cables a plan is read with, from its file or
// its stored text: every two domains get a tie path, so the paths grow with the square
// of the domains, and a plan of a floor holds far fewer.
inline constexpr int kMaxMapEntries = 1000;

// The map text's section markers.
inline constexpr char16_t kWireDomainsMarker[] = u"<<WIRE~DOMAINS>>";
inline constexpr char16_t kTieCablesMarker[] = u"<<TIE~CABLES>>";

} // namespace kvdesign
