/*
 * Reads the explorer's selection through Outlook's object model and turns subjects and bodies into
 * 8-bit text. CheckSelection is meant to run first, since it tells the user why a window cannot be
 * worked on; the other functions just raise the failed call. No state is kept between calls: each
 * function fetches the selection again, so an item number holds only while the selection stays the
 * same.
 */
#include "mail_selection.h"
#include "addin/ole.h"
#include "addin/text.h"
#include "plat/codepage.h"
#include "pxoutlook_addin.h"

namespace outlook {

using namespace plat::com;
using namespace plat::office;
using addin::OleCheck;

namespace {

Ptr<IOutlookSelection> selectionOf(IOutlookExplorer& explorer) {
    Ptr<IOutlookSelection> selection;
    OleCheck(explorer.get_Selection(selection.put()));
    if (!selection) throw addin::Exception("The window has no selection");
    return selection;
}

Ptr<IDispatch> selectedItem(IOutlookSelection& selection, int32_t index) {
    Ptr<IDispatch> item;
    OleCheck(selection.Item(Variant::int32(index), item.put()));
    if (!item) throw addin::Exception("The selection has no item " + std::to_string(index));
    return item;
}

// Items of every kind answer their Class through dispatch only.
int32_t itemClass(IDispatch& item) {
    Variant value;
    OleCheck(item.Invoke(kDispidClass, DISPATCH_PROPERTYGET, nullptr, &value, nullptr, nullptr));
    // A class that is not a 32-bit integer counts as 0 and so as no mail.
    const int32_t* number = value.deref().asInt32();
    return number ? *number : 0;
}

// Step 1: the window must show a folder; on Outlook Today it shows none.
std::string currentView(IOutlookExplorer& explorer) {
    std::u16string caption, view;
    try {
        // The caption is read before the view because the handler below needs it to recognise
        // Outlook Today. If this call itself fails, the caption is empty and the first failure is
        // passed on.
        OleCheck(explorer.get_Caption(&caption));
        OleCheck(explorer.get_CurrentView(&view));
    } catch (const std::exception& e) {
        AddinLog(std::string("GetText CurrentView exception: ") + e.what());
        if (plat::toAnsiCodePage(caption).find("Outlook Today") != std::string::npos)
            throw addin::Exception(kOutlookTodayMessage);
        throw;
    }
    return addin::lowerCase(plat::toAnsiCodePage(view));
}

}  // namespace

void CheckSelection(IOutlookExplorer& Explorer) {
    try {
        AddinLog("Current View: " + currentView(Explorer));
        Ptr<IOutlookSelection> selection = selectionOf(Explorer);
        int32_t count = 0;
        OleCheck(selection->get_Count(&count));
        if (count == 0) throw addin::Exception(kNoSelectionMessage);
        // One item of another kind rejects the whole selection, even when the rest are mails.
        for (int32_t i = 1; i <= count; ++i)
            if (itemClass(*selectedItem(*selection, i)) != kOlMail) throw addin::Exception(kMailOnlyMessage);
    } catch (const std::exception& e) {
        AddinLog(e.what());
        throw;
    }
}

int32_t SelectionCount(IOutlookExplorer& explorer) {
    int32_t count = 0;
    OleCheck(selectionOf(explorer)->get_Count(&count));
    return count;
}

Ptr<IOutlookMailItem> SelectedMail(IOutlookExplorer& explorer, int32_t index) {
    Ptr<IOutlookMailItem> mail;
    OleCheck(selectedItem(*selectionOf(explorer), index).as(&mail));
    return mail;
}

std::string MailSubject(IOutlookMailItem& mail) {
    std::u16string subject;
    OleCheck(mail.get_Subject(&subject));
    return plat::toAnsiCodePage(subject);
}

MailText MailBodyText(IOutlookMailItem& mail) {
    std::u16string body;
    OleCheck(mail.get_HTMLBody(&body));
    std::string html = plat::toAnsiCodePage(body);
    // Trimming only decides: an HTMLBody of blanks falls through to Body, while any other is
    // returned with its outer blanks kept.
    if (!addin::Trim(html).empty()) return {std::move(html), true};
    OleCheck(mail.get_Body(&body));
    return {plat::toAnsiCodePage(body), false};
}

}  // namespace outlook
