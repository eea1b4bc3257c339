// KeyCodes.h - the key codes the wizard's key handlers receive, as the runtime numbers them.
#pragma once

namespace kvimport {

constexpr int kVbKeyDelete = 46;

} // namespace kvimport
