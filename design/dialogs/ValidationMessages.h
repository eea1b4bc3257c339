// ValidationMessages.h - the messages of one connection check as the results window
// lists them: each message's text without its object escape and segment name, the
// devices and media it concerns and the object it names, and the outline rows (a
// heading with the outcome per message, the devices below it).
#pragma once

#include "platform/rules/Validation.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace kvdesign {

struct ValidationMessage {
    QString strText;
    std::shared_ptr<kvrule::SegmentResult> objResult;
    std::shared_ptr<kvf::FrameworkRecord> objNamed;
    int intOutlineIndex = -1;
};

// A row of the results outline: a message (indent 1, data: its index) or one of its
// devices (indent 2, data: device index x 1000 + message index).
struct ValidationRow {
    QString text;
    int indent = 1;
    int ItemData = 0;
};

class ValidationMessages {
public:
    // Finds the media ("M") or device ("D") an escape names by its ID; nullptr when none.
    using Finder = std::function<std::shared_ptr<kvf::FrameworkRecord>(QChar kind, qint64 id)>;
    explicit ValidationMessages(Finder find = {}) : m_find(std::move(find)) {}

    // Every message is kept, however many the check delivers.
    void StoreValidationMessage(const QString &text, const std::shared_ptr<kvrule::SegmentResult> &result);
    // The outline rows; the user error to show instead of the window (440 to 443), or 0.
    // Error 442 only skips the rest of one message's devices and is reported after.
    int FillValidationResults(QList<ValidationRow> &rows);

    QList<ValidationMessage> messages;

private:
    Finder m_find;
};

// Collects the messages of the check of kind around device into messages. Returns the
// user error that ends the check without results (206: no connections of the kind),
// else 0.
int CollectValidationMessages(const kvf::DevicePtr &device, int kind, ValidationMessages &messages);

// The message's number (between its letter and its first " - "), the help context of
// its technical assistance; 0 when there is none.
int ValidationMessageNumber(const QString &text);
// "Passed", "Warning" or "Failed" (texts 3544 to 3546) with the heading.
QString ValidationOutcome(const QString &text, const QString &heading);

} // namespace kvdesign
