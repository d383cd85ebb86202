// A test of the bar's commands: the add-in connected to an Outlook in memory
// with one explorer window, whose window tree holds a reading pane, and a
// running reader with two voices. The sleeps asked for are recorded, not
// slept.
#pragma once
#include <algorithm>
#include <string>
#include <vector>
#include "commands.h"
#include "outlook_addin_fixture.h"
#include "plat/clipboard.h"
#include "plat/testing/fake_reading_pane.h"

namespace outlooktest {

using plat::testing::FakeDocument;
using plat::testing::FakeItem;
using plat::testing::FakeReadingPane;

class CommandTest : public OutlookAddinTest {
protected:
    CommandTest() {
        plat::clipboardEmpty();
        plat::setSleeper([this](uint32_t ms) { sleeps.push_back(ms); });
        reader.setVoices({u"Carmen", u"Jorge"}, 1);
        reader.setDefaultVoice(u"Jorge");
        reader.start();
        explorer = outlook->addExplorer();
        explorer->setWindow(pane.explorerWindow());
        EXPECT_EQ(connect(), S_OK);
        reader.clearCalls();
        sleeps.clear();
    }
    ~CommandTest() override {
        plat::setSleeper([](uint32_t) {});
        plat::clipboardEmpty();
    }

    // Runs the command of the button with that name, as a click does.
    void click(const std::string& name) {
        for (const auto& button : outlookAddin->Explorers()[0]->Controls)
            if (button->Name == name) return outlook::CommandBarEvent(*button);
        ADD_FAILURE() << "no button " << name;
    }
    void selectMail(const std::u16string& subject, const std::u16string& body, const std::u16string& html = u"") {
        explorer->selection().add(FakeItem::mail(subject, body, html));
    }
    // The calls of a reader slot, in order.
    std::vector<std::string> callsOf(const std::string& member) const {
        std::vector<std::string> out;
        for (const std::string& call : reader.calls())
            if (call.starts_with(member + "(")) out.push_back(call);
        return out;
    }
    bool logged(const std::string& line) const { return loggedSince(0, line); }
    // How many lines the debug log holds, to look at what comes after.
    size_t logMark() const { return logMessages().size(); }
    bool loggedSince(size_t mark, const std::string& line) const {
        const std::vector<std::string> lines = logMessages();
        return std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())), lines.end(),
                         line) != lines.end();
    }

    FakeReadingPane pane;
    Ptr<FakeExplorer> explorer;
    std::vector<uint32_t> sleeps;
};

}  // namespace outlooktest
