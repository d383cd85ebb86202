// The commands of the add-in's bar: the click of a button and the change of
// the voice drop-down. They run on Outlook's user-interface thread; each one
// connects to the reader, works and lets the reader go again.
#pragma once
#include "pxoutlook_addin.h"

namespace outlook {

// The caption of the box that shows a command's failure.
inline constexpr const char* kErrorBoxCaption = "Error";

// The click handler of every button of the bar: runs the command named by
// the button (speak, stop, add an article, open one of the reader's panels).
// A failure is logged and shown in an error box; Stop while the reader is
// idle is none.
void CommandBarEvent(TAddinOutlookButton& button);
// The change handler of an explorer's voice drop-down: fills the box with
// the reader's voices again and keeps the one shown as CurrentVoiceCaption.
// A failure is logged.
void ComboBoxClickEvent(Ptr<plat::office::ICommandBarControl> comboBox);

}  // namespace outlook
