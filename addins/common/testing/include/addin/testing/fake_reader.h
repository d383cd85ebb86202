// A stand-in for Parlatrix, the reading application the add-ins hand text to.
// While a FakeReader lives, the reader's class is a local server in the
// process's class table: creating the class starts a reader (unless one
// runs), and a started reader enters the running-object table. The reader
// answers every slot of IParlatrixIntf, records each call, raises its events
// through its connection point, posts the WM_PX_ messages and opens its panels
// as windows with the panels' titles. A test scripts what it answers and
// checks what it was asked.
//
// Single-threaded: the reader, its windows and the test share one thread, as
// the add-ins share their host's user-interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "addin/reader_contract.h"
#include "plat/window.h"

namespace addin::testing {

class FakeReaderServer;

class FakeReader {
public:
    FakeReader();
    // The running reader goes away and the class leaves the class table.
    ~FakeReader();
    FakeReader(const FakeReader&) = delete;
    FakeReader& operator=(const FakeReader&) = delete;

    // ---- the reader's life ----
    // Starts a reader, as the user would, unless one runs; notify receives
    // WM_PX_SERVERINITIALIZED once it is initialised (the band names its
    // window so at start).
    void start(plat::WindowHandle notify = nullptr);
    bool running() const;
    // Starts a reader from its command line's arguments, as the system
    // would: "-handle=N" names the window (by its number) that receives
    // WM_PX_SERVERINITIALIZED; without it, or for a number that names no
    // window, nothing is told.
    void launch(const std::string& arguments);
    // How many readers were started, by start() or by creating the class.
    int starts() const { return starts_; }
    // The running reader's process ends: it leaves the running-object table,
    // its panels close, and every call of an interface to it fails with
    // RPC_E_DISCONNECTED.
    void goAway();
    // The running reader (null when none runs).
    plat::com::Ptr<addin::IParlatrixIntf> server() const;

    // ---- scripting; each holds for the running reader and those started later ----
    // The reader answers Initialized false to its first polls polls and true
    // from then on (0: initialised when started). On becoming initialised it
    // posts WM_PX_SERVERINITIALIZED to the window named at start and raises
    // event 1.
    void initializeAfterPolls(int polls);
    // A started reader that is not initialised yet becomes so now.
    void initialize();
    // Busy: Ready answers false and Stop is enabled. Speaking makes the
    // reader busy; finishReading() makes it idle again.
    void setBusy(bool busy);
    void setVoices(std::vector<std::u16string> names, int32_t lowerBound = 0);
    void setDefaultVoice(std::u16string name);
    void setArticleMode(int32_t mode);
    void setClipboardCapture(bool on);
    void setWindowHidden(bool hidden);
    // Every later call of member (a slot's name, as calls() shows it) is
    // recorded and fails with message as the reader's own; an empty message
    // lets it succeed again.
    void failCalls(const std::string& member, std::u16string message);

    // ---- what the reader does on its own ----
    // Posts WM_PX_WORDPOSITION for the word at offset with length to the
    // window given by SetNotifyWindow.
    void speakWord(uint32_t offset, uint32_t length);
    // The reading ends: the reader is idle, posts WM_PX_SERVERIDLE to the
    // window given by SetNotifyWindow and raises event 2.
    void finishReading();

    // ---- what it was asked ----
    // Every call of the running and earlier readers, in order: the slot's
    // name, then its arguments in brackets separated by ", " (texts as
    // 8-bit text, booleans "true" or "false", numbers in decimal), e.g.
    // "SpeakText(Hola, Jorge)", "ClientCode(6601)", "Initialized".
    const std::vector<std::string>& calls() const { return calls_; }
    // How many calls named member were made.
    int count(const std::string& member) const;
    void clearCalls() { calls_.clear(); }

    // What the reader holds now.
    bool busy() const { return busy_; }
    bool clipboardCapture() const { return clipboardCapture_; }
    bool windowHidden() const { return windowHidden_; }
    // The panel window with title (kAboutTitle, ...) that is open, else null.
    plat::WindowHandle panel(const std::string& title) const;
    // The window SetNotifyWindow named last (null before).
    plat::WindowHandle notifyWindow() const { return notifyWindow_; }
    // How many sinks listen to the running reader's events.
    size_t eventSinks() const;

private:
    friend class FakeReaderServer;
    class Factory;

    void startServer(plat::WindowHandle notify);
    void record(std::string call) { calls_.push_back(std::move(call)); }
    void openPanel(const std::string& title);
    void closePanels();
    // Counts a poll of Initialized and answers it.
    bool poll();
    void becomeInitialized();

    uint32_t factoryCookie_ = 0;
    plat::com::Ptr<FakeReaderServer> running_;
    uint32_t activeCookie_ = 0;
    int starts_ = 0;

    int pollsBeforeInitialized_ = 0;
    int polls_ = 0;
    bool initialized_ = false;
    plat::WindowHandle startWindow_ = nullptr;
    plat::WindowHandle notifyWindow_ = nullptr;
    std::vector<plat::WindowHandle> panels_;

    bool busy_ = false;
    std::vector<std::u16string> voices_;
    int32_t voicesLowerBound_ = 0;
    std::u16string defaultVoice_;
    int32_t articleMode_ = 0;
    bool clipboardCapture_ = false;
    bool windowHidden_ = false;
    std::vector<std::string> calls_;
    std::vector<std::pair<std::string, std::u16string>> failures_;
};

}  // namespace addin::testing
