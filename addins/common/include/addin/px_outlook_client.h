// The reader clients of the Office add-ins: the Office client fills a
// command-bar drop-down with the reader's voices; the Outlook client also
// remembers where the add-in's command bar was.
#pragma once
#include <cstdint>
#include "addin/px_client.h"
#include "plat/office.h"

namespace addin {

class TPXOfficeClientClass : public TPXClientClass {
public:
    // Fills ComboBox with the connected reader's voices and selects the one
    // the box showed before, else the reader's default voice, else the first;
    // a selection that differs from what the box showed becomes the
    // CurrentVoiceCaption setting. An empty voice list selects nothing and
    // leaves the setting as it was. Errors are logged and passed on.
    void LoadVoiceComboBox(plat::office::ICommandBarComboBox& ComboBox);

protected:
    TPXOfficeClientClass() = default;
    friend class TPXClientClass;
};

class TPXOutlookClientClass : public TPXOfficeClientClass {
public:
    // Also logs "Outlook Client Initialization".
    void ClientInitialization() override;

    // The Visible setting.
    bool GetToolbarVisible() const;
    // Kind 2 the Left setting, 3 Top, 4 RowIndex, 5 Position; any other kind
    // asks the settings for an item without a name, which they report.
    Variant GetToolbarValue(int32_t kind) const;
    // Stores the command bar's state in the five settings and saves them.
    void SaveToolbarState(bool visible, int32_t left, int32_t position, int32_t rowIndex, int32_t top);

protected:
    TPXOutlookClientClass() = default;
    friend class TPXClientClass;
    void RegisterSettings() override;
};

}  // namespace addin
