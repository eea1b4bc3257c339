// Design3.h - the public class through which other programs drive kvdesign: open a new
// or existing design, reach the active design and window, lock the user out while they
// work, show a wait state and progress, and release the program again. Each client's
// object counts as one attached client for as long as it holds it.
#pragma once

#include "design/shell/DesignObjects.h"
#include "design/shell/ShellParts.h"
#include "platform/automation/Dispatch.h"

#include <memory>

namespace automation {
class Server;
}

namespace kvdesign {

class modKVDesign;

// The test hook of kvdesign as a server, off unless the environment variable
// KVDESIGN_TEST_ANSWERS is set: message boxes go to the log and are answered as Esc
// answers them (No where a box has Yes and No), so a test's server never waits on one.
inline constexpr char kTestAnswersVariable[] = "KVDESIGN_TEST_ANSWERS";

// The program's automation side: its clients and the objects they hold.
class DesignAutomation : public AutomationClients {
public:
    explicit DesignAutomation(modKVDesign &program) : objects(program) {}
    int intClientCount() const override { return clientCount; }
    // Serves KVDesign.design3; False (logged) when the bus cannot be reached or another
    // program owns the name.
    bool serve(automation::Server &server, bool startedByBus);
    // For a program the bus started: it ends through the server, which gives up its bus
    // names first, once its main window has unloaded and no client holds an object.
    void endThroughServer(automation::Server &server);
    // After the last client of a program the bus started has gone: asks whether the
    // program shall end, and ends it or tells the user it is free again.
    void askToEndAfterLastClient();

    AutomationObjects objects;
    int clientCount = 0;
    // From serving until the main window has loaded: start-up questions may still wait
    // for the user, and clients' calls that change the program are refused meanwhile.
    bool startingUp = false;
};

class Design3 : public automation::Dispatch {
public:
    explicit Design3(DesignAutomation &automation);
    void Class_Terminate() override;

    automation::DispatchPtr OpenNewDesign();
    automation::DispatchPtr OpenDesign(const QString &fileName);

private:
    modKVDesign &program() const { return m_automation.objects.program(); }

    DesignAutomation &m_automation;
};

} // namespace kvdesign
