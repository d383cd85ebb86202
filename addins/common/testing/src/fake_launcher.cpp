/*
 * Puts a launcher in place that starts the given fake reader and puts the earlier one back on
 * destruction. The installed function holds this object's address, so it must be replaced before
 * the object goes.
 */
#include "addin/testing/fake_launcher.h"
#include "plat/com.h"
#include "plat/registry.h"

namespace addin::testing {

using namespace plat;

FakeReaderLauncher::FakeReaderLauncher(FakeReader& reader) : reader_(reader) {
    reg::createKey(reg::Root::ClassesRoot, addin::ParlatrixLocalServerKey());
    reg::setString(reg::Root::ClassesRoot, addin::ParlatrixLocalServerKey(), "", kReaderPath);
    old_ = setLauncher([this](const ShellRequest& request) { return launch(request); });
}

FakeReaderLauncher::~FakeReaderLauncher() { setLauncher(old_); }

bool FakeReaderLauncher::launch(const ShellRequest& request) {
    // Recorded before the check, so refused requests show up too.
    requests_.push_back(request);
    if (request.verb != "open" || request.file != kReaderPath) return false;
    reader_.launch(request.parameters);
    return true;
}

}  // namespace addin::testing
