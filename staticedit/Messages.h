// Messages.h - the editor's message boxes: the foundation's MsgBox (which tests answer
// through its answer provider), with a help topic that F1 opens while the box is up.
#pragma once

#include "foundation/MessageBox.h"

#include <QString>

namespace kvstatic {

// The button sets, icons and answers of the boxes the editor shows.
enum MsgStyle : int {
    OkOnly = kv::vbOKOnly,
    OkCancel = kv::vbOKCancel,
    YesNoCancel = kv::vbYesNoCancel,
    IconQuestion = kv::vbQuestion,
    IconExclamation = kv::vbExclamation,
};
enum MsgAnswer : int {
    AnswerOk = kv::vbOK,
    AnswerCancel = kv::vbCancel,
    AnswerYes = kv::vbYes,
    AnswerNo = kv::vbNo
};

struct Message {
    Message(QString text_, int style_ = OkOnly, QString title_ = {}, QString helpFile_ = {},
            int helpContext_ = 0)
        : text(std::move(text_)), style(style_), title(std::move(title_)), helpFile(std::move(helpFile_)),
          helpContext(helpContext_) {}
    QString text;
    int style = OkOnly;
    QString title;       // empty: the program's default title
    QString helpFile;    // F1 in the box opens this file ...
    int helpContext = 0; // ... at this context
};

// Shows the box modally and returns the answer of the button chosen.
int ShowMessage(const Message &message);

} // namespace kvstatic
