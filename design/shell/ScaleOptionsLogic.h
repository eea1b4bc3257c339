// ScaleOptionsLogic.h - what the Scale Options dialog decides: the unit a typed length
// names, the length and overestimate it accepts, and the program-wide length options
// that only "Make Default" changes.
#pragma once

#include <QString>
#include <optional>

namespace kvdesign {

// The unit options in the order of their option buttons.
enum class ScaleUnit { Meters = 0, Kilometers = 1, Feet = 2, Miles = 3 };

// The three program-wide length options.
struct DistanceDefaults {
    bool usingSegments = true;
    bool pointToPoint = true;
    int fudgePercent = 10;
};

class ScaleOptionsLogic {
public:
    enum class Field { None, Length, Overestimate };

    // Takes the program-wide options as the dialog's starting answer. scaleLabel is the
    // sheet's scale label ("No Scale Defined." for a sheet without a scale); a sheet
    // percent above 0 wins over the default overestimate.
    void load(const QString &scaleLabel, int sheetFudgePercent);
    // Each time the dialog becomes active: OK follows the length typed so far, then a
    // scaled sheet's whole label becomes the length.
    void activate();

    // The unit a length text names, searched in a fixed order without regard to case;
    // nothing when it names none.
    static std::optional<ScaleUnit> unitInText(const QString &text);
    // The overestimate field as it may hold it: the plain form of its leading number.
    static QString normalOverestimate(const QString &text);

    void setLength(const QString &text);
    void setOverestimate(const QString &text) { m_overestimate = normalOverestimate(text); }
    void setUnit(ScaleUnit unit) { m_unit = unit; }
    void setUsingSegments(bool on) { m_usingSegments = on; }
    void setPointToPoint(bool on) { m_pointToPoint = on; }

    // OK: the field in error (its user error shown by the caller), or None when the
    // answer is taken.
    Field ok();
    // Cancel and the close box: no answer.
    void cancel() { m_length.clear(); }
    // Makes the current options the program-wide ones and writes them at once; the
    // field in error when the overestimate is out of range.
    Field makeDefault();
    // The user error of a field in error (474, 475), 0 for None.
    static int errorCode(Field field);

    const QString &length() const { return m_length; }
    const QString &overestimate() const { return m_overestimate; }
    ScaleUnit unit() const { return m_unit; }
    bool usingSegments() const { return m_usingSegments; }
    bool pointToPoint() const { return m_pointToPoint; }
    bool okEnabled() const { return m_okEnabled; }
    const DistanceDefaults &defaults() const { return m_defaults; }

    // The answer, set by OK.
    float ScaleValue = 0;
    QString ScaleUnits;
    int intScaleUnits = 0;

private:
    bool overestimateInRange() const;
    bool sheetHasScale() const;

    QString m_scaleLabel;
    QString m_length;
    QString m_overestimate = QStringLiteral("10");
    ScaleUnit m_unit = ScaleUnit::Meters;
    bool m_usingSegments = true;
    bool m_pointToPoint = true;
    bool m_okEnabled = false;
    DistanceDefaults m_defaults;
};

// The unit word and code of a unit: ("meters", 0), ("kilometers", 2), ("feet", 1), ("miles", 3).
QString UnitWord(ScaleUnit unit);
int UnitCode(ScaleUnit unit);

} // namespace kvdesign
