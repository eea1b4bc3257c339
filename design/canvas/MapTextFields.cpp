// MapTextFields.cpp - reading a stored map text field by field.
#include "design/canvas/MapTextFields.h"

#include "platform/vb/Conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvdesign {

MapTextFields::MapTextFields(const QString &text) {
    // Splitting an empty string would give one empty field, and remaining() would report 1 instead
    // of 0.
    if (!text.isEmpty())
        m_fields = text.split(u',');
}

QString MapTextFields::name() {
    return m_next < m_fields.size() ? m_fields.at(m_next++) : QString();
}

std::optional<float> MapTextFields::number() {
    const double value = vb::Val(name());
    // Converting a double beyond float's range is undefined in C++, so the range is tested before
    // the cast.
    if (!std::isfinite(value) || std::abs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(value);
}

bool MapTextFields::startsWith(const QString &marker) const {
    return m_next < m_fields.size() && m_fields.at(m_next).startsWith(marker, Qt::CaseInsensitive);
}

// The marker is skipped by its length, not compared; startsWith does that.
int MapTextFields::count(int fieldsPerEntry, const QString &marker) {
    const QString field = name();
    const double value = vb::Val(field.mid(int(marker.size())));
    // Taken after the count's own field is gone: with 7 fields left and 3 per entry, a stored 50
    // becomes 2.
    const int present = fieldsPerEntry > 0 ? remaining() / fieldsPerEntry : remaining();
    if (!(value > 0)) // also NaN
        return 0;
    return int(std::min({value, double(kMaxMapEntries), double(present)}));
}

} // namespace kvdesign
