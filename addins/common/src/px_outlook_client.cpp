#include "addin/px_outlook_client.h"
#include "addin/voice_combo_box.h"
#include "plat/codepage.h"

namespace addin {

namespace com = plat::com;

void TPXOfficeClientClass::LoadVoiceComboBox(plat::office::ICommandBarComboBox& ComboBox) {
    Log("LoadVoiceComboBox");
    try {
        com::Variant answer;
        OleCheck(reader().DefaultVoice(&answer));
        const std::u16string* text = answer.deref().asString();
        const std::u16string defaultVoice = text ? *text : u"";
        Log("Default Voice: " + plat::toAnsiCodePage(defaultVoice));
        OleCheck(reader().Voices(&answer));
        VoiceBoxFill fill;
        OleCheck(fillVoiceBox(ComboBox, voiceNames(answer), defaultVoice, fill));
        const std::string selected = plat::toAnsiCodePage(fill.selected.value_or(u""));
        if (fill.selected && *fill.selected != fill.previous) {
            Settings->SetValue("CurrentVoiceCaption", selected);
            Settings->Save();
        }
        Log("LoadVoiceComboBox exit: " + selected);
    } catch (const std::exception& e) {
        Log(std::string("LoadVoiceComboBox Exception: ") + e.what());
        throw;
    }
}

void TPXOutlookClientClass::RegisterSettings() {
    TPXOfficeClientClass::RegisterSettings();
    Settings->AddItem("Visible", TRegLocation::kSection, "", true, kRegBool);
    Settings->AddItem("Left", TRegLocation::kSection, "", int32_t{-1}, kRegInt);
    Settings->AddItem("Top", TRegLocation::kSection, "", int32_t{-1}, kRegInt);
    Settings->AddItem("RowIndex", TRegLocation::kSection, "", int32_t{-1}, kRegInt);
    Settings->AddItem("Position", TRegLocation::kSection, "", int32_t{1}, kRegInt);
}

void TPXOutlookClientClass::ClientInitialization() {
    TPXOfficeClientClass::ClientInitialization();
    // The drop-down of the voices is never handed to this client, so there
    // is nothing to fill here.
    Log("Outlook Client Initialization");
}

bool TPXOutlookClientClass::GetToolbarVisible() const { return booleanOf(Settings->GetValue("Visible")); }

Variant TPXOutlookClientClass::GetToolbarValue(int32_t kind) const {
    switch (kind) {
        case 2: return Settings->GetValue("Left");
        case 3: return Settings->GetValue("Top");
        case 4: return Settings->GetValue("RowIndex");
        case 5: return Settings->GetValue("Position");
        default: return Settings->GetValue("");
    }
}

void TPXOutlookClientClass::SaveToolbarState(bool visible, int32_t left, int32_t position, int32_t rowIndex,
                                             int32_t top) {
    Settings->SetValue("Visible", visible);
    Settings->SetValue("Left", left);
    Settings->SetValue("Position", position);
    Settings->SetValue("RowIndex", rowIndex);
    Settings->SetValue("Top", top);
    Settings->Save();
}

}  // namespace addin
