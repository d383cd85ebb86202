// A stand-in for the system's launcher while it lives: it installs the
// reader (its command line kReaderPath as the local server of the reader's
// class, HKEY_CLASSES_ROOT "CLSID\{id}\LocalServer32"), records every
// request and starts the FakeReader when asked to open that command line.
// Anything else is not started.
#pragma once
#include <string>
#include <vector>
#include "plat/shell.h"
#include "plat/testing/fake_reader.h"

namespace plat::testing {

class FakeReaderLauncher {
public:
    // The reader's command line as registered.
    static constexpr const char* kReaderPath = "/opt/parlatrix/Parlatrix.exe";

    explicit FakeReaderLauncher(FakeReader& reader);
    // The system's launcher is back.
    ~FakeReaderLauncher();
    FakeReaderLauncher(const FakeReaderLauncher&) = delete;
    FakeReaderLauncher& operator=(const FakeReaderLauncher&) = delete;

    const std::vector<ShellRequest>& requests() const { return requests_; }

private:
    bool launch(const ShellRequest& request);

    FakeReader& reader_;
    std::vector<ShellRequest> requests_;
    Launcher old_;
};

}  // namespace plat::testing
