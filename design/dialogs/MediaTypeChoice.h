// MediaTypeChoice.h - what the media type change offers and does, without a screen: the
// types and subtypes that the connection rules of both ends allow for the media (its
// own among them), and the change to the one chosen.
#pragma once

#include <QList>
#include <QString>

namespace kvf {
class FrameworkMedia;
}

namespace kvdesign {

class MediaTypeChoice {
public:
    struct Choice {
        int type, subtype;
        QString name;
        bool current; // the media's own type
    };

    explicit MediaTypeChoice(kvf::FrameworkMedia &media);

    // A media that lost the port at an end cannot be checked against the rules: it is
    // offered nothing.
    bool portLost() const { return m_portLost; }
    const QList<Choice> &choices() const { return m_choices; }
    int currentIndex() const;
    bool anotherAllowed() const { return m_choices.size() > 1; }
    QString heading() const { return m_heading; }

    // Changes the media to choice index; true when its type changed.
    bool choose(int index);

private:
    kvf::FrameworkMedia &m_media;
    bool m_portLost = false;
    QList<Choice> m_choices;
    QString m_heading;
};

} // namespace kvdesign
