// A stand-in for the system's launcher while it lives: it installs the
// reader (its command line kReaderPath as the local server of the reader's
// class, HKEY_CLASSES_ROOT "CLSID\{id}\LocalServer32"), records every
// request and starts the FakeReader when asked to open that command line.
// Anything else is not started.
#pragma once
#include <string>
#include <vector>
#include "addin/testing/fake_reader.h"
#include "plat/shell.h"

namespace addin::testing {

class FakeReaderLauncher {
public:
    // The reader's command line as registered.
    static constexpr const char* kReaderPath = "/opt/parlatrix/Parlatrix.exe";

    explicit FakeReaderLauncher(FakeReader& reader);
    // The system's launcher is back.
    ~FakeReaderLauncher();
    FakeReaderLauncher(const FakeReaderLauncher&) = delete;
    FakeReaderLauncher& operator=(const FakeReaderLauncher&) = delete;

    const std::vector<plat::ShellRequest>& requests() const { return requests_; }

private:
    bool launch(const plat::ShellRequest& request);

    FakeReader& reader_;
    std::vector<plat::ShellRequest> requests_;
    plat::Launcher old_;
};

}  // namespace addin::testing
