// UserIdentity.cpp - holds the provider of the user name and organisation.
#include "foundation/UserIdentity.h"

namespace kv {

namespace {
std::function<QString()> g_userName;
std::function<QString()> g_organisation;
} // namespace

void setUserIdentityProvider(std::function<QString()> userName, std::function<QString()> organisation) {
    g_userName = std::move(userName);
    g_organisation = std::move(organisation);
}

QString userName() {
    return g_userName ? g_userName() : QString();
}
QString organisation() {
    return g_organisation ? g_organisation() : QString();
}

} // namespace kv
