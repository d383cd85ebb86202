#include "commands.h"

namespace outlook {

void CommandBarEvent(TAddinOutlookButton& button) {
    AddinLog("Entered CommandBarEvent");
    AddinLog("AddinButton Data: " + button.Name);
    // The commands themselves (speak, stop, articles, the reader's panels)
    // are not built yet.
}

void ComboBoxClickEvent(Ptr<plat::office::ICommandBarControl>) {
    // Following the user's choice of voice is not built yet.
}

}  // namespace outlook
