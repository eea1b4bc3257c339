// ScaleOptionsLogic.cpp - the answer of the Scale Options dialog.
#include "design/shell/ScaleOptionsLogic.h"

#include "foundation/PathText.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"

#include <array>
#include <cmath>
#include <utility>

namespace kvdesign {

namespace {

// Keeps the state behind a scale dialog and decides whether it can be accepted. load() fills it
// from the program settings and the sheet's label, activate() then puts the whole label in as the
// length, and the setters follow later edits. ok() and makeDefault() check that state before
// publishing anything: ok() fills the public answer fields, while makeDefault() writes to the
// shared settings.
constexpr int kNoScaleText = 2223;
constexpr int kMaxScaleLength = 10000;
constexpr int kMaxOverestimate = 100;

// A single as the field shows it: no exponent for the field's sizes, no trailing zeros.
QString singleText(float value) {
    // Seven significant digits hide the noise of widening a float: 0.1f shows as 0.1, not
    // 0.1000000015.
    return QString::number(double(value), 'g', 7);
}

} // namespace

QString UnitWord(ScaleUnit unit) {
    switch (unit) {
    case ScaleUnit::Kilometers:
        return kv::GetResString(3008);
    case ScaleUnit::Feet:
        return kv::GetResString(3006);
    case ScaleUnit::Miles:
        return kv::GetResString(3010);
    case ScaleUnit::Meters:
        break;
    }
    return kv::GetResString(3004);
}

// The codes do not follow the enum order, so a cast will not do: Kilometers is 1 in the enum but
// gives 2, and Feet is 2 but gives 1.
int UnitCode(ScaleUnit unit) {
    switch (unit) {
    case ScaleUnit::Kilometers:
        return 2;
    case ScaleUnit::Feet:
        return 1;
    case ScaleUnit::Miles:
        return 3;
    case ScaleUnit::Meters:
        break;
    }
    return 0;
}

std::optional<ScaleUnit> ScaleOptionsLogic::unitInText(const QString &text) {
    // The order matters: " m " and " me" are tried before " mi", so "3 mi" is miles
    // while "7 m" (no blank after it) names nothing.
    static const std::array<std::pair<int, ScaleUnit>, 5> tokens{{
        {3412, ScaleUnit::Feet},
        {3413, ScaleUnit::Meters},
        {3414, ScaleUnit::Meters},
        {3415, ScaleUnit::Kilometers},
        {3416, ScaleUnit::Miles},
    }};
    for (const auto &[id, unit] : tokens) {
        const QString token = kv::LoadResText(id);
        // Every string contains the empty string, so without the isEmpty test a blank resource
        // would match any text.
        if (!token.isEmpty() && text.contains(token, Qt::CaseInsensitive))
            return unit;
    }
    return std::nullopt;
}

QString ScaleOptionsLogic::normalOverestimate(const QString &text) {
    return singleText(kv::JValue(text));
}

bool ScaleOptionsLogic::sheetHasScale() const {
    // The comparison is exact, case included; any other label counts as a scale.
    return m_scaleLabel != kv::GetResString(kNoScaleText);
}

void ScaleOptionsLogic::load(const QString &scaleLabel, int sheetFudgePercent) {
    const kv::ProgramSettings &s = kv::settings();
    m_defaults = {s.distanceUsingSegments, s.distancePointToPoint, s.distanceFudgePercent};
    m_usingSegments = m_defaults.usingSegments;
    m_pointToPoint = m_defaults.pointToPoint;
    m_scaleLabel = scaleLabel;
    if (sheetHasScale())
        setLength(singleText(kv::JValue(scaleLabel)));
    setOverestimate(QString::number(sheetFudgePercent > 0 ? sheetFudgePercent : m_defaults.fudgePercent));
}

void ScaleOptionsLogic::activate() {
    // Reads the text, not ScaleValue, because cancel() clears only the text.
    m_okEnabled = kv::JValue(m_length) > 0;
    if (sheetHasScale())
        setLength(m_scaleLabel);
}

void ScaleOptionsLogic::setLength(const QString &text) {
    m_length = text;
    // A text that names no unit leaves the earlier choice standing.
    if (const auto unit = unitInText(text))
        m_unit = *unit;
    ScaleValue = kv::JValue(text);
    m_okEnabled = ScaleValue > 0;
}

bool ScaleOptionsLogic::overestimateInRange() const {
    const float percent = kv::JValue(m_overestimate);
    return percent >= 0 && percent <= kMaxOverestimate;
}

ScaleOptionsLogic::Field ScaleOptionsLogic::ok() {
    if (!overestimateInRange())
        return Field::Overestimate;
    // Zero is refused and 10000 still passes. On refusal the text becomes the plain number, while
    // ScaleValue and the unit stay as they were.
    if (!(ScaleValue > 0 && ScaleValue <= kMaxScaleLength)) {
        m_length = singleText(ScaleValue);
        return Field::Length;
    }
    // The unit word follows the option chosen, not the word typed.
    ScaleUnits = UnitWord(m_unit);
    intScaleUnits = UnitCode(m_unit);
    return Field::None;
}

ScaleOptionsLogic::Field ScaleOptionsLogic::makeDefault() {
    if (!overestimateInRange())
        return Field::Overestimate;
    kv::ProgramSettings &s = kv::settings();
    s.distanceUsingSegments = m_usingSegments;
    s.distancePointToPoint = m_pointToPoint;
    // Under the default rounding mode halves go to the even number, so 12.5 is stored as 12.
    s.distanceFudgePercent = int(std::nearbyint(kv::JValue(m_overestimate)));
    m_defaults = {s.distanceUsingSegments, s.distancePointToPoint, s.distanceFudgePercent};
    kv::SaveDistanceSettings();
    return Field::None;
}

int ScaleOptionsLogic::errorCode(Field field) {
    switch (field) {
    case Field::Length:
        return 474;
    case Field::Overestimate:
        return 475;
    case Field::None:
        break;
    }
    return 0;
}

} // namespace kvdesign
