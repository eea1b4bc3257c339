// ConnectionRules.h - where the framework asks whether two ports may be joined. The
// connection-rules library installs its engine here; while none is installed every join
// is allowed, so that sheets can be built and read before rules exist.
#pragma once

#include <memory>

namespace kvf {

class FrameworkPort;

class ConnectionRules {
public:
    virtual ~ConnectionRules() = default;
    // Whether from may be joined to to by a media of type and subtype.
    virtual bool mayJoin(const FrameworkPort &from, const FrameworkPort &to, int mediaType,
                         int mediaSubtype) = 0;
};

// The installed rules (nullptr: none).
void setConnectionRules(std::shared_ptr<ConnectionRules> rules);
std::shared_ptr<ConnectionRules> connectionRules();

} // namespace kvf
