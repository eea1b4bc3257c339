// UserIdentity.h - the user name and organisation that texts show as %U and %C.
// The settings layer knows them; it installs a provider here at start-up, so the
// texts need not depend on the settings.
#pragma once

#include <QString>
#include <functional>

namespace kv {

// Either function may be empty; an empty provider gives an empty text.
void setUserIdentityProvider(std::function<QString()> userName, std::function<QString()> organisation);

QString userName();     // "" until a provider is set
QString organisation(); // "" until a provider is set

} // namespace kv
