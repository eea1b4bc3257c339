// SaveHelper.cpp - a program the save tests kill in the middle of a save: it loads the
// device database named on its command line into an editor, changes a price, and saves;
// when the copy back over the target has begun it says "saving" on its output and waits
// for its input, which never comes.
#include "staticedit/EditorSession.h"
#include "testing/Faults.h"

#include <QApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString target = QString::fromLocal8Bit(argv[1]);
    kvstatic::ProgramState program;
    kvstatic::EditorSession session(kvstatic::TargetKind::DatabaseDevices, target, QStringLiteral("devices"),
                                    program);
    if (!session.load() || !session.model()->setData(session.model()->index(0, 3), QStringLiteral("42.5")))
        return 2;
    kvtest::setFaultHandler([&target](win::faults::Point point, const QString &path, qint64 bytes) {
        const bool copyBack = path.contains(QStringLiteral(".template.kdt."));
        if (point == win::faults::Point::Write && copyBack && bytes > 0) {
            std::printf("saving %lld\n", static_cast<long long>(bytes));
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line); // until the test kills us
        }
        return 0;
    });
    session.SaveChanges();
    return 0;
}
