// The commands of the add-in's bar: the click of a button and the change of
// the voice drop-down. They run on Outlook's user-interface thread.
#pragma once
#include "pxoutlook_addin.h"

namespace outlook {

// The click handler of every button of the bar: logs the button's name.
void CommandBarEvent(TAddinOutlookButton& button);
// The change handler of an explorer's voice drop-down.
void ComboBoxClickEvent(Ptr<plat::office::ICommandBarControl> comboBox);

}  // namespace outlook
