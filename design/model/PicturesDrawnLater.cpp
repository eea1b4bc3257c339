// PicturesDrawnLater.cpp - stand-ins of a picture cache drawn afterwards.
#include "design/model/PicturesDrawnLater.h"

#include "design/model/cItemPicture.h"
#include "foundation/Log.h"
#include "foundation/LoggedPictureOpen.h"
#include "foundation/PictureRefusalWords.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureFill.h"

namespace kvdesign {

// Building through restart gives m_fill its first value here, so account() and pending() can
// follow the pointer without testing it.
PicturesDrawnLater::PicturesDrawnLater(Window window) : m_window(std::move(window)) {
    restart({});
}

// Defaulted here and not in the header, where PictureFill is only declared: unique_ptr needs the
// complete type to delete it.
PicturesDrawnLater::~PicturesDrawnLater() = default;

std::shared_ptr<pictures::PictureAccount> PicturesDrawnLater::account() const {
    return m_fill->account();
}

int PicturesDrawnLater::pending() const {
    return m_fill->pending();
}

void PicturesDrawnLater::restart(const QString &name) {
    m_name = name;
    // The count told belongs to one account, so it goes back to 0 together with the new account
    // below; a count left over would make the next difference too small or negative.
    m_refusedForMemoryTold = 0;
    m_fill = std::make_unique<pictures::PictureFill>(std::make_shared<pictures::PictureAccount>());
    // The pictures refused for the memory the others kept are told of once they are all in.
    m_fill->setOnDone([this] {
        const pictures::PictureAccount &account = *m_fill->account();
        // The account counts on from batch to batch, so only the increase is told: 5 refused in
        // all with 2 already told gives 3.
        kv::LogPicturesNotShown(m_name, account.refusedForMemory() - m_refusedForMemoryTold, account.kept());
        m_refusedForMemoryTold = account.refusedForMemory();
    });
}

void PicturesDrawnLater::add(const std::shared_ptr<cItemPicture> &picture) {
    const pictures::ShownPicture standIn = picture->Picture();
    if (!standIn.isStandIn())
        return;
    // Held weakly so that a waiting request does not keep a dropped picture alive; box and drawn
    // each lock it anew.
    const std::weak_ptr<cItemPicture> held = picture;
    pictures::PictureFill::Picture later;
    later.bytes = [standIn] { return standIn.source().bytes(); };
    later.box = [this, held] {
        const std::shared_ptr<cItemPicture> p = held.lock();
        return p ? m_window.box(*p) : QSize(1, 1);
    };
    later.fit = m_window.fit;
    later.what = standIn.what();
    later.drawn = [this, held](const QImage &pixels, const QSize &natural) {
        const std::shared_ptr<cItemPicture> p = held.lock();
        if (!p || !p->Picture().isStandIn())
            return;
        // Set before arrived runs, so that the items it refreshes find the new pixels.
        p->setPicture(p->Picture().drawnAs(pixels, natural));
        m_window.arrived(p);
    };
    later.refused = [](const vb::VbError &e) {
        // Past the memory the window may keep: told of once for all as they are in.
        if (pictures::refusalReason(e) != pictures::RefusalReason::OpenHeldTooMuch)
            kv::LogMessage(QStringLiteral("a picture drawn later cannot be shown -- ") +
                           kv::RefusalLogText(e));
    };
    m_fill->add(std::move(later));
}

} // namespace kvdesign
