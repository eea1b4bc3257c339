// InspectionAid.cpp - the inspection window frmObjSpy and its registrations; compiled
// only into developer builds.
#include "foundation/InspectionAid.h"

#if KV_DEVELOPER_INSPECTION

#include "foundation/FormKit.h"
#include "foundation/GPFunctions.h"
#include "foundation/TraceGuard.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kv {

namespace {

// The built-in inspector: the tree of windows and controls goes to the log.
class LogInspector : public InspectionBackend {
public:
    bool acceptWindow(QWidget *) override { return true; }
    bool registerObject(QObject *object, QWidget *owner, int controls) override {
        LogTrace(QStringLiteral("inspect: %1 %2 owner %3 controls %4")
                     .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName(),
                          owner ? owner->objectName() : QStringLiteral("-"), QString::number(controls)));
        return true;
    }
    void finishRefresh(int windows) override { LogTrace(QStringLiteral("inspect: %1 windows").arg(windows)); }
    void removeAll() override {}
};

// Borrowed: nothing here deletes it, so whoever installs an inspector keeps it alive until another
// or nullptr replaces it.
InspectionBackend *g_backend = nullptr;
// Tells StopSpy() whether there is an inspection window to wait for.
bool g_started = false;

InspectionBackend *backend() {
    static LogInspector builtIn;
    // An installed inspector goes before the environment; without one, only the exact value "1"
    // turns the built-in one on.
    if (g_backend)
        return g_backend;
    return qEnvironmentVariable("KV_INSPECT") == QStringLiteral("1") ? &builtIn : nullptr;
}

QList<QWidget *> loadedWindows() {
    QList<QWidget *> windows;
    // This counts every visible top-level window, the inspection window included.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows.append(w);
    return windows;
}

class frmObjSpy : public QWidget {
public:
    frmObjSpy() : QWidget(nullptr, Qt::Tool) {
        setObjectName(QStringLiteral("frmObjSpy"));
        // The window deletes itself on closing, so StartSpy() need not keep its pointer.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(TwipsSize(1755, 1215));
        Timer1.setObjectName(QStringLiteral("Timer1"));
        connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    }
    // False when the inspector refuses the window: it closes again and the aid stays off.
    bool Form_Load() {
        KV_TRACE(u"OBJSPY", u"+Form_Load");
        show();
        if (!backend() || !backend()->acceptWindow(this)) {
            // The deletion that close() brings is deferred to the event loop, so this object still
            // exists when StartSpy() takes the result.
            close();
            return false;
        }
        Timer1.start(125);
        return true;
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override {
        KV_TRACE(u"OBJSPY", u"+Form_DblClick");
        SpyAddAllForms();
    }

private:
    // Alone for two ticks: the rest of the program has gone, so the window goes too.
    void Timer1_Timer() {
        KV_TRACE(u"OBJSPY", u"+Timer1_Timer");
        // The inspection window is one of those counted, so 1 means it is alone. Counts of 2, 1, 1
        // close it at the third tick, while 2, 1, 2 keep it: a gap of one tick between two windows
        // does not end the aid.
        if (loadedWindows().size() > 1) {
            m_alone = false;
        } else if (!m_alone) {
            m_alone = true;
        } else {
            Timer1.stop();
            // A later StopSpy() then returns at once instead of waiting for a window that has
            // gone.
            g_started = false;
            close();
        }
    }

    QTimer Timer1;
    bool m_alone = false;
};

} // namespace

void SetInspectionBackend(InspectionBackend *b) {
    g_backend = b;
}

bool SpyAvailable() {
    return backend() != nullptr;
}

void StartSpy() {
    if (!SpyAvailable())
        return;
    auto *spy = new frmObjSpy;
    g_started = spy->Form_Load();
}

void StopSpy() {
    if (!g_started)
        return;
    // The local loop keeps events running, so Timer1 can tick about 12 times in the 1500 ms and
    // notice that the other windows have gone. The wait lasts its full time even if the window
    // closes sooner, and other events of the program are handled meanwhile.
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
}

void SpyAddForm(QWidget *form) {
    InspectionBackend *b = backend();
    if (!b || !form)
        return;
    // The search goes through all levels, so a control inside a frame is registered too, with the
    // form as its owner and not the frame.
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    // An inspector that refuses the form is not offered its controls.
    if (!b->registerObject(form, nullptr, int(controls.size())))
        return;
    for (QWidget *control : controls)
        b->registerObject(control, form, 0);
}

void SpyAddAllForms() {
    InspectionBackend *b = backend();
    if (!b)
        return;
    const QList<QWidget *> windows = loadedWindows();
    // The aid leaves its own window out of what it registers, known by its object name in any case
    // of letters.
    for (QWidget *w : windows)
        if (w->objectName().compare(QStringLiteral("frmObjSpy"), Qt::CaseInsensitive) != 0)
            SpyAddForm(w);
    b->finishRefresh(int(windows.size()) - 1);
}

void SpyRemoveAll() {
    if (InspectionBackend *b = backend())
        b->removeAll();
}

} // namespace kv

#else // an ordinary build: the aid is not there

namespace kv {

// The same functions with nothing in them, so callers compile and link without a condition of
// their own.
void SetInspectionBackend(InspectionBackend *) {}
bool SpyAvailable() {
    return false;
}
void StartSpy() {}
void StopSpy() {}
void SpyAddForm(QWidget *) {}
void SpyAddAllForms() {}
void SpyRemoveAll() {}

} // namespace kv

#endif
