// WholeAction.h - an action that makes items and stores their pictures in the design (a
// paste, a drop): whole, or taken back. Each item it makes is noted as it is made, and the
// design's framework sheet notes every record and picture row made meanwhile. When a
// picture cannot be stored (a full disk), the action is taken back whole: every item it
// made leaves the window, every row leaves the working copy (also those a commit in the
// action's middle wrote: kvf::FrameworkDesignSheet::TakeBackAction), the pictures it stored
// leave the design's picture cache, and the user is told why in a box. An error that ends
// the action otherwise takes it back the same way as it leaves, and its caller's handler
// tells of it; so does a rollback of SQLite's own, also in a step the action passes over
// (raiseIfRolledBack). (A device copied from another file names none of that file's picture rows
// until it is given its picture: KFWDevices::CopyDevice.)
#pragma once

#include "platform/framework/SheetAction.h"
#include "platform/vb/VbError.h"

#include <QList>
#include <QString>
#include <memory>

namespace pictures {
class ShownPicture;
}

namespace kvdesign {

class cDesignSheet;
class cScreenObject;
class cSheetWindow;

// A picture that could not be stored: the action it belongs to is taken back.
class PictureNotStored : public vb::VbError {
public:
    explicit PictureNotStored(const vb::VbError &why) : vb::VbError(why) {}
};

class WholeAction {
public:
    // An action on window; takeBack tells why in text `words` ("%1" the reason). An action
    // that is never taken back with a box of its own gives no words.
    explicit WholeAction(cSheetWindow &window, int words = 0);
    // It ends whole as it leaves its scope, unless an error leaves with it (which takes it
    // back) or it was taken back.
    WholeAction(const WholeAction &) = delete;
    WholeAction &operator=(const WholeAction &) = delete;

    // Notes an item the action made, as soon as it is made.
    void made(const cScreenObject &item);
    // Gives item (one the action made) the picture, stored in the design when it has it
    // not yet. PictureNotStored when it cannot be stored.
    void givePicture(cScreenObject &item, const pictures::ShownPicture &picture);
    // Takes back all the action made and tells the user why.
    void takeBack(const vb::VbError &why);
    // Raises the error of a write that SQLite answered by rolling back, on its own, what the
    // action had made since its last commit, with the edits before it: a step it passes over
    // cannot have failed alone, and nothing is left to go on from. As the error leaves, the
    // action is taken back whole, and its caller's handler tells of it.
    void raiseIfRolledBack() const;

    // A part of the action (one item of a paste; the whole action is its outermost part)
    // that an error takes back alone as it leaves the part's scope, so that the action may go
    // on without it: the items the part made leave the window, its rows the working copy,
    // its pictures the cache.
    class Part {
    public:
        explicit Part(WholeAction &action);
        ~Part();
        Part(const Part &) = delete;
        Part &operator=(const Part &) = delete;
        void takeBack();
        void raiseIfRolledBack() const { m_rows.raiseIfRolledBack(); }

    private:
        WholeAction &m_action;
        const qsizetype m_itemsBefore, m_picturesBefore;
        kvf::SheetAction m_rows; // the rows made in the design's framework sheet
        bool m_takenBack = false;
    };

private:
    cSheetWindow &m_window;
    cDesignSheet *m_design;
    const int m_words;
    QStringList m_items; // IDs of the items made, in order
    Part m_whole;        // last: it takes the items back before they go
};

} // namespace kvdesign
