// MediaEditLogic.h - what the media editor holds and decides, without a screen: the
// media's type and subtype, speed, length and units, whether the length comes from the
// sheet's scale, its circuit ids, carriers, caption and notes; its two ends as texts;
// and the keeping of the changes in one step.
#pragma once

#include <QString>
#include <QStringList>

namespace kvf {
class FrameworkMedia;
}

namespace kvdesign {

class MediaEditLogic {
public:
    // The text members of a media the editor shows, in order.
    static QStringList textMembers();
    static int textCaption(int index);

    explicit MediaEditLogic(kvf::FrameworkMedia &media);

    QString title() const;
    // "identifier, port" of each end; a port that was removed reads "(no port)".
    QString endText(int end) const { return m_ends[end - 1]; }

    int mediaType() const { return m_type; }
    int mediaSubtype() const { return m_subtype; }
    void setMediaType(int type, int subtype) {
        m_type = type;
        m_subtype = subtype;
    }
    QString speed, length; // as typed
    int units = 0;         // 0 feet, 1 metres
    bool useScale = false;
    QString text(int index) const { return m_texts[index]; }
    void setText(int index, const QString &value) { m_texts[index] = value; }

    // Checks the numbers and writes every change in one step; a type change must pass
    // the connection rules of both ends. False, with the message for the user, when
    // something is refused: then nothing has been written.
    bool keep();
    const QString &error() const { return m_error; }
    // Which value was refused: "speed", "length", "type", or empty for the framework.
    const QString &refused() const { return m_refused; }

private:
    void load();

    kvf::FrameworkMedia &m_media;
    QString m_ends[2];
    int m_type = 0, m_subtype = 0;
    QStringList m_texts;
    // What was loaded, to write only what changed.
    int m_loadedType = 0, m_loadedSubtype = 0, m_loadedUnits = 0;
    QString m_loadedSpeed, m_loadedLength;
    bool m_loadedScale = false;
    QStringList m_loadedTexts;
    QString m_error, m_refused;
};

} // namespace kvdesign
