// PreparedCheck.cpp - the check of a design begun before its open.
#include "platform/framework/PreparedCheck.h"

#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetSchema.h"
#include "platform/win/Paths.h"

namespace kvf {

namespace {

// The program opens one design as it starts; it is prepared on its main thread.
std::unique_ptr<detail::PreparedCheck> &prepared() {
    static std::unique_ptr<detail::PreparedCheck> check;
    return check;
}

} // namespace

void prepareSheetOpen(const QString &path) {
    forgetPreparedOpen();
    const QString name = win::normalizePath(path);
    if (name.isEmpty() || !win::isRegularFile(name) || !detail::looksLikeSqlite(name))
        return;
    try {
        auto check = std::make_unique<detail::PreparedCheck>();
        check->path = name;
        const dao::ConnectionPtr file = dao::openConnection(name, true);
        check->bytes = dao::DatabaseFileBytes(file);
        if (!check->bytes.isOpen())
            return;
        file->execute(QStringLiteral("BEGIN"));
        check->held = file;
        dao::Statement lock(file, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        lock.step();
        lock.reset();
        check->check = std::make_unique<dao::SoundnessCheck>(file);
        prepared() = std::move(check);
    } catch (...) {
        // The open checks the file itself, and says what is wrong with it.
    }
}

void forgetPreparedOpen() {
    prepared().reset();
}

namespace detail {

PreparedCheck::~PreparedCheck() {
    // The check's read ends first, then the transaction held, then the descriptor.
    check.reset();
    held.reset();
    bytes.close();
}

std::unique_ptr<PreparedCheck> takePreparedCheck(const QString &path) {
    if (!prepared() || prepared()->path != path)
        return nullptr;
    return std::move(prepared());
}

} // namespace detail

} // namespace kvf
