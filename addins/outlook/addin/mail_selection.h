// The mails selected in an explorer window, as the commands read them:
// whether there are mails to work on, and each mail's subject and text.
// Texts leave here in the system's 8-bit code page, as the filter and the
// reader take them.
#pragma once
#include <cstdint>
#include <string>
#include "plat/office.h"

namespace outlook {

// The messages of a selection the commands cannot work on.
inline constexpr const char* kNoSelectionMessage = "Select one or more email messages";
inline constexpr const char* kMailOnlyMessage = "The Parlatrix Plugin supports email messages only";
inline constexpr const char* kOutlookTodayMessage =
    "Parlatrix cannot speak text on the 'Outlook Today' view.\r\nSelect a folder containing email messages";

// Raises addin::Exception with one of the messages above (or the failure of
// reading the window's view) when the explorer shows no mails to work on:
// the Outlook Today view, an empty selection, or an item of another kind
// among the selected ones. Every failure is logged before it is passed on.
void CheckSelection(plat::office::IOutlookExplorer& Explorer);

// How many items are selected.
int32_t SelectionCount(plat::office::IOutlookExplorer& explorer);
// The selected item at a number (1 to the count) as a mail; EOleException
// for an item of another kind.
plat::com::Ptr<plat::office::IOutlookMailItem> SelectedMail(plat::office::IOutlookExplorer& explorer, int32_t index);

std::string MailSubject(plat::office::IOutlookMailItem& mail);
// A mail's text: its HTMLBody when that is not blank after trimming (html
// true), else its Body.
struct MailText {
    std::string text;
    bool html = false;
};
MailText MailBodyText(plat::office::IOutlookMailItem& mail);

}  // namespace outlook
