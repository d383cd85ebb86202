// The add-in object Outlook loads: on connection it makes the reader client,
// wraps Outlook's Application and Explorers and gives every explorer window a
// temporary command bar with the add-in's buttons and a voice drop-down.
// Everything runs on Outlook's user-interface thread.
//
// Ownership: the add-in owns its explorer objects; each explorer object owns
// its buttons and the sink of its drop-down and disconnects them all before
// it goes, so that no event of Outlook reaches an object that is gone.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "addin/px_outlook_client.h"
#include "event_sink.h"
#include "outlook_events.h"
#include "plat/office.h"

namespace outlook {

// The add-in's own dual interface, without members.
class IPXOutlookAddin : public plat::com::IDispatch {
public:
    static constexpr plat::com::GUID kIid = plat::com::guid("{EEABA134-4ED5-48A1-8629-1A8AAFA004DD}");
    using Base = plat::com::IDispatch;
};

// The count of the module's live objects, for DllCanUnloadNow.
plat::com::ModuleCount& AddinModule();

class TAddinExplorer;

// A control of the add-in's bar; a click on it goes to the command handler.
class TAddinOutlookButton : public TOutlookCommandBarButton {
public:
    explicit TAddinOutlookButton(IUnknown* control) : TOutlookCommandBarButton(control) {}

    std::string Name;                 // the control's internal name, such as "SpeakButton"
    TAddinExplorer* Owner = nullptr;  // borrowed: the explorer object owns the button
};

class TAddinExplorer : public TOutlookExplorer {
public:
    explicit TAddinExplorer(IUnknown* explorer) : TOutlookExplorer(explorer) {}
    // Disconnects the drop-down's sink and frees the buttons, then detaches.
    ~TAddinExplorer() override;

    // Connects sink to the drop-down's events in place of any earlier one.
    void ConnectComboBoxSink(std::unique_ptr<TEventSink> sink, IUnknown* comboBox);
    void DisconnectComboBoxSink();
    const TEventSink* ComboBoxSink() const { return sink_.get(); }

    std::vector<std::unique_ptr<TAddinOutlookButton>> Controls;
    Ptr<plat::office::ICommandBar> CommandBar;  // null until a bar is installed whole
    Ptr<plat::office::ICommandBarComboBox> VoiceComboBox;

private:
    std::unique_ptr<TEventSink> sink_;
    Ptr<plat::com::IConnectionPoint> sinkPoint_;
    uint32_t sinkCookie_ = 0;
};

class TPXOutlookAddin final
    : public plat::com::Object<plat::com::Dual<plat::office::IDTExtensibility2>, plat::com::Dual<IPXOutlookAddin>> {
public:
    // The name of the temporary bar in every explorer window.
    static constexpr char16_t kBarName[] = u"Parlatrix Outlook Plugin";
    static constexpr const char* kVersion = "1.000";
    static constexpr const char* kSettingsSection = "Parlatrix\\OutlookPlugin";
    static constexpr const char* kDllName = "PXForOutlook.dll";

    TPXOutlookAddin();
    ~TPXOutlookAddin() override;

    // An exception inside one of these answers E_FAIL with its message as
    // error info.
    plat::com::HRESULT OnConnection(plat::com::IDispatch* application, int32_t connectMode,
                                    plat::com::IDispatch* addInInst, plat::com::VariantArray* custom) override;
    plat::com::HRESULT OnDisconnection(int32_t removeMode, plat::com::VariantArray* custom) override;
    plat::com::HRESULT OnAddInsUpdate(plat::com::VariantArray* custom) override;
    plat::com::HRESULT OnStartupComplete(plat::com::VariantArray* custom) override;
    plat::com::HRESULT OnBeginShutdown(plat::com::VariantArray* custom) override;

    void OnNewExplorer(Ptr<plat::office::IOutlookExplorer> explorer);
    void OnExplorerActivate(TOutlookExplorer& sender);
    void OnExplorerClose(TOutlookExplorer& sender);
    // Builds the explorer's bar anew; failures are logged, never passed on.
    void InstallExplorerToolbar(TAddinExplorer& explorer);
    // Takes the control captioned Caption from bar (the controls of a bar or
    // of a popup), else adds one, sets it up and makes its button object.
    TAddinOutlookButton& AddCommandBarControl(TAddinExplorer& explorer, plat::office::ICommandBarControls& bar,
                                              const std::u16string& caption, bool beginGroup, int32_t controlType,
                                              const std::string& name, int32_t faceId);

    const std::vector<std::unique_ptr<TAddinExplorer>>& Explorers() const { return explorers_; }
    // The module-wide reader client: made on the first connection, freed on
    // disconnection; null in between.
    static addin::TPXOutlookClientClass* Client();

private:
    void connect(plat::com::IDispatch* application);
    void disconnect();
    void buildToolbar(TAddinExplorer& explorer);
    void fillVoiceComboBox(plat::office::ICommandBarComboBox& comboBox);

    Ptr<plat::com::IDispatch> application_;
    std::unique_ptr<TOutlookExplorers> explorersWrapper_;
    std::vector<std::unique_ptr<TAddinExplorer>> explorers_;
    std::unique_ptr<TOutlookApplication> applicationWrapper_;
};

// Writes a line to the client's debug log while there is a client.
void AddinLog(const std::string& text);

}  // namespace outlook
