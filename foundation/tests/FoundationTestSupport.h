// FoundationTestSupport.h - what the foundation's tests share: the log as written so
// far, a recording stand-in for the shell, and a way to act on the modal dialog that a
// call under test opens.
#pragma once

#include "FoundationFixtures.h"
#include "foundation/TraceRigShell.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

// Readable failures: gtest finds this by the argument's namespace.
inline void PrintTo(const QStringList &list, std::ostream *out) {
    *out << "{";
    for (const QString &text : list)
        *out << "\n  \"" << text.toStdString() << '"';
    *out << " }";
}

namespace kvtest {

// The texts of the lines caught so far.
inline QStringList texts(const LogCatcher &log) {
    QStringList lines;
    for (const LogLine &line : log.lines)
        lines.append(line.text);
    return lines;
}

// Records what the severe-error report asked of the shell.
class FakeShell : public kv::TraceRigShell {
public:
    QStringList calls;
    void ShowActiveForm() override { calls << "ShowActiveForm"; }
    void ShowProgress(short percent) override { calls << QStringLiteral("ShowProgress %1").arg(percent); }
    void ReleaseWindowUpdateLock() override { calls << "ReleaseWindowUpdateLock"; }
    void ResetToBaseState() override { calls << "ResetToBaseState"; }
};

// Runs `act` on the next modal dialog as soon as it is on screen and active (the call
// that opens it is made right after this one), passing over `openAlready`.
inline void whenModal(std::function<void(QWidget *)> act, const QWidget *openAlready = nullptr) {
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act, openAlready] {
        if (QWidget *dialog = QApplication::activeModalWidget();
            dialog && dialog != openAlready && dialog->isVisible() && dialog->isActiveWindow()) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

template <class T> T *child(QWidget *dialog, const QString &name) {
    T *found = dialog->findChild<T *>(name);
    if (!found)
        throw std::runtime_error(("no control " + name).toStdString());
    return found;
}

} // namespace kvtest
