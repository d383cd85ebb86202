// The text the user selected in an explorer's reading pane. The pane is a
// window a few levels inside the explorer's window: a browser server for an
// HTML mail, read through the accessibility library; an edit control for a
// plain one, read by having it copy its selection to the clipboard.
// Everything runs on Outlook's user-interface thread, which owns the pane.
#pragma once
#include <string>
#include "plat/office.h"
#include "plat/window.h"

namespace outlook {

// What FindChildWindowProc looks for, by the text a class name contains.
enum ChildKind : int { kDialogKind = 1, kBrowserServerKind = 2, kFrameKind = 3, kEditKind = 4 };

// The selected text of the pane, in the system's 8-bit code page; empty when
// nothing is selected, the pane is not found or reading it fails (each
// logged).
std::string GetReadingPaneSelection(plat::office::IOutlookExplorer& Explorer);

// One step of the search for a kind: when window's class name (its first 255
// characters) contains the kind's text, remembers window for the kind and
// answers false, which ends the enumeration; else true.
bool FindChildWindowProc(plat::WindowHandle Window, ChildKind Kind);
// The window FindChildWindowProc remembered for a kind since the pane was
// last searched; null when none.
plat::WindowHandle FoundChildWindow(ChildKind Kind);

// The selection of the HTML document a browser server shows.
std::string GetSelectionFromExplorerServer(plat::WindowHandle Window);
// The selection of an edit control, through the clipboard. The reader's own
// capture of the clipboard is off meanwhile and on again afterwards,
// whatever happens.
std::string GetSelectionWithWMCopy(plat::WindowHandle Window);

}  // namespace outlook
